import { describe, expect, it } from 'vitest';
import { contrastFor, luminance, paletteProperties, parseHex, shadesFor } from './palette';

describe('shade scales', () => {
    it('turns the brand navy into the stylesheet fallback scale', () => {
        expect(shadesFor('primary', '#03174f')).toEqual({
            50: '#e6edfe', 100: '#c4d3fd', 200: '#7598fa', 300: '#3165f7', 400: '#0942e2', 500: '#0736bb',
            600: '#062b93', 700: '#042276', 800: '#041b5d', 900: '#03174f', 950: '#02113b',
        });
    });

    it.each([
        ['primary', 900],
        ['secondary', 600],
    ] as const)('keeps the %s anchor shade %i exactly as given', (name, anchor) => {
        const base = '#1C284A';
        const shades = shadesFor(name, base);
        expect(shades?.[anchor]).toBe(base);
        expect(shades?.[700]).not.toBe(base);
    });

    it('gives shade 900 of the secondary scale the lightness of 700, not a darker one', () => {
        const shades = shadesFor('secondary', '#273d82');
        expect(shades?.[900]).toBe(shades?.[700]);
    });

    it('sets nothing for a colour that is not six hex digits', () => {
        expect(paletteProperties('primary', 'navy')).toEqual({});
        expect(parseHex('#12345')).toBeNull();
    });

    it('names every property after the palette and shade', () => {
        const props = paletteProperties('secondary', '#273d82');
        expect(Object.keys(props)).toHaveLength(15);
        expect(props['--color-secondary-600']).toBe('#273d82');
        expect(props['--color-primary-600']).toBeUndefined();
    });
});

describe('contrast', () => {
    it.each([
        ['#ffffff', '#14171a', 'rgba(20,23,26, 0.68)'],
        ['#f5e663', '#14171a', 'rgba(20,23,26, 0.68)'],
        ['#1c284a', '#ffffff', 'rgba(255,255,255, 0.68)'],
        ['#808080', '#ffffff', 'rgba(255,255,255, 0.68)'],
    ])('on %s the text is %s', (base, text, muted) => {
        const contrast = contrastFor(base);
        expect(contrast?.contrast).toBe(text);
        expect(contrast?.muted).toBe(muted);
    });

    it('uses the WCAG 2 luminance with the 0.03928 knee', () => {
        expect(luminance([255, 255, 255])).toBeCloseTo(1, 6);
        expect(luminance([10, 10, 10])).toBeCloseTo(10 / 255 / 12.92, 6);
        expect(contrastFor('#000000')?.overlay).toBe('rgba(255,255,255, 0.12)');
        expect(contrastFor('#ffffff')?.overlayWeak).toBe('rgba(20,23,26, 0.07)');
    });
});
