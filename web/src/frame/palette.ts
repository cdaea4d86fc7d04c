// Pure colour rules: shade scales from a base colour and the text colour that reads on it.

/** Shade numbers and their HSL lightness in percent (900 repeats 700's lightness). */
export const shadeLightness: ReadonlyArray<[number, number]> = [
    [50, 95], [100, 88], [200, 72], [300, 58], [400, 46], [500, 38],
    [600, 30], [700, 24], [800, 19], [900, 24], [950, 12],
];

/** The two palettes and the shade each keeps as the base colour itself. */
export type PaletteName = 'primary' | 'secondary';
const anchorShade: Record<PaletteName, number> = { primary: 900, secondary: 600 };

type Rgb = [number, number, number];

const hexPattern = /^#[0-9a-f]{6}$/i;

/** Parses "#rrggbb"; null for anything else. */
export function parseHex(hex: string): Rgb | null {
    if (!hexPattern.test(hex)) return null;
    return [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)) as Rgb;
}

const toHex = (rgb: Rgb): string =>
    '#' + rgb.map((c) => Math.round(c).toString(16).padStart(2, '0')).join('');

/** RGB (0-255) to HSL (degrees, percent, percent). */
export function rgbToHsl([r8, g8, b8]: Rgb): [number, number, number] {
    const [r, g, b] = [r8 / 255, g8 / 255, b8 / 255];
    const max = Math.max(r, g, b);
    const min = Math.min(r, g, b);
    const l = (max + min) / 2;
    if (max === min) return [0, 0, l * 100];
    const d = max - min;
    const s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
    let h = max === r ? (g - b) / d + (g < b ? 6 : 0) : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
    h *= 60;
    return [h, s * 100, l * 100];
}

/** HSL (degrees, percent, percent) to "#rrggbb". */
export function hslToHex(h: number, s: number, l: number): string {
    const sat = s / 100;
    const light = l / 100;
    const k = (n: number) => (n + h / 30) % 12;
    const a = sat * Math.min(light, 1 - light);
    const f = (n: number) => light - a * Math.max(-1, Math.min(k(n) - 3, Math.min(9 - k(n), 1)));
    return toHex([f(0) * 255, f(8) * 255, f(4) * 255]);
}

/** The eleven shades of a palette; the anchor shade is the base colour as given. */
export function shadesFor(name: PaletteName, base: string): Record<number, string> | null {
    const rgb = parseHex(base);
    if (!rgb) return null;
    const [h, s] = rgbToHsl(rgb);
    const shades: Record<number, string> = {};
    for (const [shade, lightness] of shadeLightness) shades[shade] = hslToHex(h, s, lightness);
    shades[anchorShade[name]] = base;
    return shades;
}

/** WCAG 2 relative luminance of "#rrggbb". */
export function luminance(rgb: Rgb): number {
    const [r, g, b] = rgb.map((c) => {
        const v = c / 255;
        return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    }) as Rgb;
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

/** Text and overlay colours that read on a base colour. */
export type Contrast = { contrast: string; muted: string; overlayWeak: string; overlay: string };

/** Dark text on a light base (luminance above 0.45), white text otherwise. */
export function contrastFor(base: string): Contrast | null {
    const rgb = parseHex(base);
    if (!rgb) return null;
    const light = luminance(rgb) > 0.45;
    const triple = light ? '20,23,26' : '255,255,255';
    return {
        contrast: light ? '#14171a' : '#ffffff',
        muted: `rgba(${triple}, 0.68)`,
        overlayWeak: `rgba(${triple}, 0.07)`,
        overlay: `rgba(${triple}, 0.12)`,
    };
}

/** Every custom property a palette sets, by name. */
export function paletteProperties(name: PaletteName, base: string): Record<string, string> {
    const shades = shadesFor(name, base);
    const contrast = contrastFor(base);
    if (!shades || !contrast) return {};
    const props: Record<string, string> = {};
    for (const [shade, colour] of Object.entries(shades)) props[`--color-${name}-${shade}`] = colour;
    props[`--color-${name}-contrast`] = contrast.contrast;
    props[`--color-${name}-contrast-muted`] = contrast.muted;
    props[`--color-${name}-overlay-weak`] = contrast.overlayWeak;
    props[`--color-${name}-overlay`] = contrast.overlay;
    return props;
}
