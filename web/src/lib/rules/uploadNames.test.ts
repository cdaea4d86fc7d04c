import { describe, expect, it } from 'vitest';
import {
    brandingObjectName,
    doctorSignatureObjectName,
    fileExtension,
    mediaObjectName,
    randomToken,
    safeFileName,
    scanObjectName,
    staffObjectName,
} from './uploadNames';

const at = { nowMs: 1736150400123, token: 'tok' };

describe('file names', () => {
    it('replaces every unsafe character with "-"', () => {
        expect(safeFileName('scan 1(final).jpg')).toBe('scan-1-final-.jpg');
        expect(safeFileName('../../etc/passwd')).toBe('..-..-etc-passwd');
        expect(safeFileName('ré_sumé-2.PDF')).toBe('r-_sum--2.PDF');
    });

    it('takes the extension after the last dot, letters and digits only', () => {
        expect([
            fileExtension('a.b.PNG'),
            fileExtension('noext'),
            fileExtension('x./../y'),
        ]).toEqual(['PNG', '', 'y']);
    });
});

describe('object names', () => {
    it('prefixes the time and a random part', () => {
        expect(mediaObjectName('OPG scan.jpeg', at)).toBe('1736150400123-tok.jpeg');
        expect(mediaObjectName('README', at)).toBe('1736150400123-tok');
        expect(scanObjectName('p-1', 'scan 1(final).jpg', at)).toBe(
            'p-1/1736150400123-tok-scan-1-final-.jpg',
        );
        expect(doctorSignatureObjectName('sign me.png', at)).toBe(
            'doctor-signatures/1736150400123-tok-sign-me.png',
        );
        expect(staffObjectName('photo', 's1', 'me.webp', at)).toBe(
            'staff-photos/s1-1736150400123-tok-me.webp',
        );
        expect(staffObjectName('signature', 's1', 'a/b.png', at)).toBe(
            'staff-signatures/s1-1736150400123-tok-a-b.png',
        );
        expect(brandingObjectName('logo', 'Clinic Logo.PNG', 1736150400123)).toBe(
            'logo-1736150400123.PNG',
        );
    });

    it('never lets an id or name add a folder', () => {
        expect(scanObjectName('../other', 'x/../../y.png', at)).toBe(
            '..-other/1736150400123-tok-x-..-..-y.png',
        );
    });

    it('draws 120 bits into 24 lower-case letters and digits, fresh every time', () => {
        const tokens = new Set(Array.from({ length: 200 }, () => randomToken()));
        expect(tokens.size).toBe(200);
        for (const token of tokens) expect(token).toMatch(/^[a-z2-7]{24}$/);
        expect(mediaObjectName('a.png', { nowMs: 5 })).toMatch(/^5-[a-z2-7]{24}\.png$/);
    });

    it('encodes every bit of the random bytes', () => {
        expect(randomToken((n) => new Uint8Array(n))).toBe('a'.repeat(24));
        expect(randomToken((n) => new Uint8Array(n).fill(255))).toBe('7'.repeat(24));
        const one = (n: number) => Object.assign(new Uint8Array(n), { [n - 1]: 1 });
        expect(randomToken(one)).toBe(`${'a'.repeat(23)}b`);
    });
});
