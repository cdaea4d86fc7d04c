import { describe, expect, it } from 'vitest';
import { clinicSlug, clinicSlugWithSuffix } from './slug';

describe('clinic slug', () => {
    it.each([
        ['Smile Dental Care', 'smile-dental-care'],
        ['  Dr. Rao’s  Clinic & Implant Centre!! ', 'dr-rao-s-clinic-implant-centre'],
        ['--32 Pearls--', '32-pearls'],
        ['दंत क्लिनिक', 'clinic'],
        ['', 'clinic'],
        ['ÉCLAT Dental', 'clat-dental'],
    ])('"%s" becomes "%s"', (name, slug) => {
        expect(clinicSlug(name)).toBe(slug);
    });

    it('appends "-" and the first 6 characters of the clinic id', () => {
        expect(clinicSlugWithSuffix('Smile Dental', '3f9a2c71-5b0e-4c1d-9e8f-0a1b2c3d4e5f')).toBe(
            'smile-dental-3f9a2c',
        );
        expect(clinicSlugWithSuffix('***', 'abcdef12')).toBe('clinic-abcdef');
    });
});
