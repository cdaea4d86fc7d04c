import { describe, expect, it } from 'vitest';
import {
    billBalance,
    billDiscount,
    billTotals,
    preTaxSplit,
    printedStatusLabel,
    statusAfterPayment,
    statusAfterRemoval,
    taxRates,
} from './invoiceTotals';

const line = (quantity: unknown, unitPrice: unknown) => ({ quantity, unitPrice });

describe('bill totals', () => {
    // 1,000 taxable plus 90 + 90 tax is 1,180 (the same figure the pre-tax split starts from).
    it('splits 18% as 9 + 9 on 1,000', () => {
        expect(billTotals([line(2, 500)], 0, 9, 9)).toEqual({
            subtotal: 1000,
            discount: 0,
            netTaxable: 1000,
            cgstPercent: 9,
            sgstPercent: 9,
            cgstAmount: 90,
            sgstAmount: 90,
            grandTotal: 1180,
        });
    });

    it('keeps 2.5 + 2.5 on 333 unrounded: 8.325 each, 349.65 in all', () => {
        const totals = billTotals([line(1, 333)], 0, 2.5, 2.5);
        expect([totals.cgstAmount, totals.sgstAmount, totals.grandTotal]).toEqual([
            8.325, 8.325, 349.65,
        ]);
    });

    it('gives 0 taxable, no tax and a 0 total when the discount exceeds the subtotal', () => {
        const totals = billTotals([line(1, 400)], 500, 9, 9);
        expect([
            totals.netTaxable,
            totals.cgstAmount,
            totals.sgstAmount,
            totals.grandTotal,
        ]).toEqual([0, 0, 0, 0]);
    });

    it('adds nothing for non-numeric quantities or prices, and reads numeric text', () => {
        const totals = billTotals(
            [line('abc', 100), line(2, null), line('3', '10.5'), line(undefined, 7)],
            'x',
            '',
            9,
        );
        expect([totals.subtotal, totals.discount, totals.cgstPercent, totals.grandTotal]).toEqual([
            31.5, 0, 0, 34.335,
        ]);
    });

    it('sums float-trap prices exactly', () => {
        expect(billTotals([line(1, 0.1), line(1, 0.2)], 0, 0, 0).grandTotal).toBe(0.3);
        expect(billTotals([line(3, 0.1)], 0.1, 0, 0).netTaxable).toBe(0.2);
    });

    it('turns a percent discount into rupees of the subtotal', () => {
        expect(billDiscount('percent', 10, 1250)).toBe(125);
        expect(billDiscount('fixed', '75', 1250)).toBe(75);
        expect(billDiscount('percent', 'ten', 1250)).toBe(0);
    });
});

describe('tax rates', () => {
    it.each([
        [{ gst_number: '29ABCDE1234F1Z5', gst_cgst_percent: 6, gst_sgst_percent: 6 }, 6, 6],
        [{ gst_number: '29ABCDE1234F1Z5' }, 9, 9],
        [{ gst_number: '29ABCDE1234F1Z5', gst_cgst_percent: null, gst_sgst_percent: 0 }, 9, 0],
        [{ gst_number: '   ', gst_cgst_percent: 6, gst_sgst_percent: 6 }, 0, 0],
        [{ gst_cgst_percent: 6, gst_sgst_percent: 6 }, 0, 0],
        [null, 0, 0],
    ])('%j bills at %s + %s', (settings, cgst, sgst) => {
        expect(taxRates(settings)).toEqual({ cgstPercent: cgst, sgstPercent: sgst });
    });
});

describe('pre-tax split', () => {
    it.each([
        [1180, 9, 9, 1000, 180],
        [349.65, 2.5, 2.5, 333, 16.65],
        [500, null, undefined, 500, 0],
        [1180, 18, 0, 1000, 180],
    ])('%s at %s + %s is %s taxable and %s tax', (total, cgst, sgst, taxable, tax) => {
        expect(preTaxSplit(total, cgst, sgst)).toEqual({ taxable, tax });
    });
});

describe('balance of an issued bill', () => {
    it('takes percent and fixed discounts off the stored total and shares the rest', () => {
        const result = billBalance(
            2000,
            [],
            [
                { discount_type: 'percent', amount: 10 },
                { discount_amount: 100 },
                { discount_type: 'fixed', discount_value: '50' },
            ],
            [{ amount: 500 }, { amount: '250' }],
        );
        expect(result).toEqual({
            total: 2000,
            discounts: 350,
            payable: 1650,
            paid: 750,
            balance: 900,
            paidShare: 45,
            unpaidShare: 55,
        });
    });

    it('falls back to the sum of the lines when the stored total is 0 or missing', () => {
        expect(billBalance(null, [{ quantity: 2, unitPrice: 300 }], [], []).total).toBe(600);
        expect(billBalance(0, [{ quantity: 1, unitPrice: 90 }], [], [{ amount: 90 }]).balance).toBe(
            0,
        );
    });

    it('never goes below zero and shows 0% of nothing payable', () => {
        const result = billBalance(100, [], [{ amount: 150 }], [{ amount: 20 }]);
        expect([result.payable, result.balance, result.paidShare, result.unpaidShare]).toEqual([
            0, 0, 0, 100,
        ]);
    });

    it('leaves no phantom balance when float sums meet', () => {
        expect(billBalance(0.3, [], [], [{ amount: 0.1 }, { amount: 0.2 }]).balance).toBe(0);
        expect(billBalance(349.65, [], [], [{ amount: 349.65 }]).balance).toBe(0);
    });
});

describe('payment status', () => {
    it('is "paid" for the exact balance and "partial" below it', () => {
        expect(statusAfterPayment(1180, 1180)).toBe('paid');
        expect(statusAfterPayment(0.1 + 0.2, 0.3)).toBe('paid');
        expect(statusAfterPayment(1179.99, 1180)).toBe('partial');
    });

    it.each([
        [0, 1090, 'pending'],
        [500, 1090, 'partial'],
        [1090, 1090, 'paid'],
    ] as const)('after removal, %s remaining of %s is %s', (remaining, payable, status) => {
        expect(statusAfterRemoval(remaining, payable)).toBe(status);
    });
});

describe('printed status label', () => {
    it.each([
        [{ status: 'paid', paid_amount: 0, total_amount: 100 }, 'Paid'],
        [{ status: 'partial' }, 'Partially Paid'],
        [{ status: 'draft', paid_amount: 100, total_amount: 100 }, 'Draft'],
        [{ status: 'pending', paid_amount: 100, total_amount: 100 }, 'Paid'],
        [{ status: 'pending', paid_amount: 0, total_amount: 0 }, 'Unpaid'],
        [{ status: null, paid_amount: 10, total_amount: 0 }, 'Partially Paid'],
        [{ status: 'pending', paid_amount: 40, total_amount: 100 }, 'Partially Paid'],
        [{ status: 'pending', paid_amount: null, total_amount: 100 }, 'Unpaid'],
    ])('%j prints %s', (invoice, label) => {
        expect(printedStatusLabel(invoice)).toBe(label);
    });
});
