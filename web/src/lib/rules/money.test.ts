import { describe, expect, it } from 'vitest';
import {
    formatGrouped,
    formatPrintedDiscount,
    formatRupees,
    formatRupeesCompact,
    formatRupeesWhole,
    groupIndian,
    roundHalfAway,
    toAmount,
    toPaise,
} from './money';
import { caseAmount, sharedCases } from './sharedCases';

describe('money display (shared with the server)', () => {
    it.each(sharedCases.money.map((entry) => [caseAmount(entry), entry] as const))(
        '%s reads as in the shared table',
        (amount, entry) => {
            expect(formatRupees(amount)).toBe(entry.rupees);
            expect(formatRupeesWhole(amount)).toBe(entry.whole);
        },
    );
});

describe('rounding', () => {
    it.each([
        [8.325, 2, 8.33],
        [0.1 + 0.2, 2, 0.3],
        [-2.5, 0, -3],
        [2.4999, 0, 2],
        [1.005, 2, 1.01],
        [-0.001, 2, 0],
    ])('roundHalfAway(%s, %s) is %s', (value, decimals, expected) => {
        expect(roundHalfAway(value, decimals)).toBe(expected);
    });

    it('counts whole paise', () => {
        expect(toPaise(8.325)).toBe(833);
        expect(toPaise(0.1 + 0.2)).toBe(30);
        expect(toPaise(-1.005)).toBe(-101);
    });

    it('reads anything that is not a finite number as 0', () => {
        expect([
            toAmount('12.5'),
            toAmount(''),
            toAmount('abc'),
            toAmount(null),
            toAmount(Infinity),
        ]).toEqual([12.5, 0, 0, 0, 0]);
        expect(formatRupees(Number.NaN)).toBe('₹0.00');
    });
});

describe('grouping and printed forms', () => {
    it.each([
        ['1', '1'],
        ['123', '123'],
        ['1234', '1,234'],
        ['12345', '12,345'],
        ['123456', '1,23,456'],
        ['1234567', '12,34,567'],
    ])('groups %s as %s', (digits, grouped) => {
        expect(groupIndian(digits)).toBe(grouped);
    });

    it('matches the platform en-IN grouping', () => {
        const platform = new Intl.NumberFormat('en-IN', { minimumFractionDigits: 2 });
        for (const amount of [0, 5.5, 1234.56, 98765432.1, 123456789012.34]) {
            expect(formatGrouped(amount, 2)).toBe(platform.format(amount));
        }
    });

    it('prints a discount with the minus sign and a space before the rupee sign', () => {
        expect(formatPrintedDiscount(1500)).toBe('− ₹1,500.00');
        expect(formatPrintedDiscount(-8.325)).toBe('− ₹8.33');
    });
});

describe('compact form', () => {
    it.each([
        [100000, '₹1L'],
        [234567, '₹2.3L'],
        [250000, '₹2.5L'],
        [200000, '₹2L'],
        [10000000, '₹100L'],
        [1500, '₹1.5K'],
        [1000, '₹1K'],
        [99949, '₹99.9K'],
        [99950, '₹1L'],
        [999, '₹999'],
        [999.4, '₹999'],
        [999.6, '₹1K'],
        [0, '₹0'],
        [-2500, '-₹2.5K'],
    ])('%s reads %s', (amount, text) => {
        expect(formatRupeesCompact(amount)).toBe(text);
    });
});
