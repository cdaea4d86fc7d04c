import { describe, expect, it } from 'vitest';
import { doctorPicture, patientPicture } from './pictures';

describe('doctor picture', () => {
    it.each([
        [
            { photo_url: 'https://x.test/p.png', gender: 'female', name: 'Asha' },
            { kind: 'image', src: 'https://x.test/p.png' },
        ],
        [
            { gender: ' M ', name: 'Ravi' },
            { kind: 'image', src: '/assets/images/doctor_male.png' },
        ],
        [
            { gender: 'Female', name: 'Asha' },
            { kind: 'image', src: '/assets/images/doctor_female.png' },
        ],
        [
            { gender: 'x', photo_url: null, name: 'meera' },
            { kind: 'initial', letter: 'M' },
        ],
        [
            { gender: null, name: '' },
            { kind: 'initial', letter: '?' },
        ],
    ])('%j', (doctor, picture) => {
        expect(doctorPicture(doctor)).toEqual(picture);
    });
});

describe('patient picture', () => {
    it.each([
        [
            { gender: 'male', name: 'Arun' },
            { kind: 'image', src: '/assets/images/man.png' },
        ],
        [
            { gender: 'F', name: 'Lata' },
            { kind: 'image', src: '/assets/images/woman.png' },
        ],
        [
            { gender: 'other', name: 'sam' },
            { kind: 'initial', letter: 'S' },
        ],
        [{}, { kind: 'initial', letter: '?' }],
    ])('%j', (patient, picture) => {
        expect(patientPicture(patient)).toEqual(picture);
    });
});
