import { expect, test } from 'vitest';
import { doctorCode, doctorRecord, signatureProblem, treatmentLines } from './rules';

test.each([[0, 'DOC001'], [9, 'DOC010'], [999, 'DOC1000']])('position %i is %s', (i, code) => {
    expect(doctorCode(i)).toBe(code);
});

test.each([
    ['name,price\n', []],
    ['name,price\r\n  Scaling , 1200 \n\nCrown,abc\nImplant, Titanium,25000', [
        { name: 'Scaling', price: 1200 },
        { name: 'Crown', price: 0 },
        { name: 'Implant', price: 0 },
    ]],
])('treatments CSV %j', (text, rows) => {
    expect(treatmentLines(text)).toEqual(rows);
});

test.each([
    [{ type: 'application/pdf', size: 10 }, 'Please select an image file.'],
    [{ type: 'image/png', size: 6 * 1024 * 1024 + 1 }, 'Image must be 6 MB or smaller.'],
    [{ type: 'image/webp', size: 6 * 1024 * 1024 }, null],
])('signature %j', (file, message) => {
    expect(signatureProblem(file)).toBe(message);
});

test('a doctor record trims texts to null and reads the years as a number', () => {
    const record = doctorRecord({
        name: ' Dr Iyer ', specialization: 'Endo', gender: '', qualification: ' ', experience: '07', registration: '',
        phone: '', email: ' a@b.in ', bio: '', signatureUrl: null, photoUrl: 'p.png',
    });
    expect(record).toEqual({
        name: 'Dr Iyer', specialization: 'Endo', signature_url: null, photo_url: 'p.png', phone: null, email: 'a@b.in',
        qualification: null, registration_number: null, experience_years: 7, bio: null, gender: null,
    });
});
