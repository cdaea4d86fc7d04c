import { describe, expect, it } from 'vitest';
import { amountInWords } from './amountInWords';
import { sharedCases } from './sharedCases';

describe('amount in words (shared with the server)', () => {
    it.each(sharedCases.amountInWords.map((entry) => [entry.amount, entry.words]))(
        '%s reads "%s"',
        (amount, words) => {
            expect(amountInWords(amount)).toBe(words);
        },
    );

    it('reads a float-built total by its rounded value', () => {
        // 1.005 × 1000 is 1004.9999999999999 in binary; the half still rounds up.
        expect(amountInWords(1.005 * 1000)).toBe('One Thousand Five Rupees Only');
        expect(amountInWords(0.1 + 0.2 + 999.1)).toBe('Nine Hundred Ninety Nine Rupees Only');
        expect(amountInWords(Number.NaN)).toBe('Zero Rupees Only');
    });
});
