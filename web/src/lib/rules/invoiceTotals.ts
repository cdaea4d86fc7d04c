// The money rules of a bill: totals with GST, discounts, balance, payment status and printed label.
import { dropNoise, toAmount, toPaise } from './money';

/** One bill line; quantity and price are read as numbers, anything else counts as 0. */
export type BillLine = { quantity: unknown; unitPrice: unknown };

/** The computed totals of a bill (never stored as a whole). */
export type BillTotals = {
    subtotal: number;
    discount: number;
    netTaxable: number;
    cgstPercent: number;
    sgstPercent: number;
    cgstAmount: number;
    sgstAmount: number;
    grandTotal: number;
};

/** How a discount's value is meant. */
export type DiscountKind = 'percent' | 'fixed';

/** The GST rates in percent. */
export type TaxRates = { cgstPercent: number; sgstPercent: number };

/** Sum of amounts, free of binary noise (0.1 + 0.2 is 0.3). */
function sum(values: readonly number[]): number {
    return dropNoise(values.reduce((total, value) => total + value, 0));
}

/** Totals of a bill: subtotal, discount, taxable, both tax halves, grand total; unrounded. */
export function billTotals(
    lines: readonly BillLine[],
    discount: unknown,
    cgstPercent: unknown,
    sgstPercent: unknown,
): BillTotals {
    const subtotal = sum(lines.map((line) => toAmount(line.quantity) * toAmount(line.unitPrice)));
    const discountAmount = toAmount(discount);
    const netTaxable = Math.max(0, dropNoise(subtotal - discountAmount));
    const cgst = toAmount(cgstPercent);
    const sgst = toAmount(sgstPercent);
    const cgstAmount = dropNoise((netTaxable * cgst) / 100);
    const sgstAmount = dropNoise((netTaxable * sgst) / 100);
    return {
        subtotal,
        discount: discountAmount,
        netTaxable,
        cgstPercent: cgst,
        sgstPercent: sgst,
        cgstAmount,
        sgstAmount,
        grandTotal: sum([netTaxable, cgstAmount, sgstAmount]),
    };
}

/** The bill-level discount in rupees: a share of the subtotal for "percent", else the value. */
export function billDiscount(kind: DiscountKind, value: unknown, subtotal: number): number {
    const amount = toAmount(value);
    return kind === 'percent' ? dropNoise((subtotal * amount) / 100) : amount;
}

/** Clinic settings that decide the tax rates. */
export type TaxSettings = {
    gst_number?: string | null;
    gst_cgst_percent?: number | string | null;
    gst_sgst_percent?: number | string | null;
};

/** A new bill's rates: with a GST number the settings' rates (9 and 9 when unset), else 0 and 0. */
export function taxRates(settings: TaxSettings | null | undefined): TaxRates {
    if (!settings?.gst_number?.trim()) return { cgstPercent: 0, sgstPercent: 0 };
    const rate = (value: number | string | null | undefined) =>
        value === null || value === undefined || value === '' ? 9 : toAmount(value);
    return {
        cgstPercent: rate(settings.gst_cgst_percent),
        sgstPercent: rate(settings.gst_sgst_percent),
    };
}

/** Taxable and tax parts of an issued total, from the stored rates (missing rates count as 0). */
export function preTaxSplit(
    total: unknown,
    cgstPercent: unknown,
    sgstPercent: unknown,
): { taxable: number; tax: number } {
    const amount = toAmount(total);
    const rate = toAmount(cgstPercent) + toAmount(sgstPercent);
    const taxable = rate > 0 ? dropNoise(amount / (1 + rate / 100)) : amount;
    return { taxable, tax: dropNoise(amount - taxable) };
}

/** A discount granted after issue, as stored in `invoice_discounts`. */
export type GrantedDiscount = {
    discount_type?: string | null;
    amount?: unknown;
    discount_amount?: unknown;
    discount_value?: unknown;
};

/** Rupees a granted discount takes off a bill of `total`. */
export function grantedDiscountValue(discount: GrantedDiscount, total: number): number {
    const stored = [discount.amount, discount.discount_amount, discount.discount_value].find(
        (value) => value !== null && value !== undefined,
    );
    const value = toAmount(stored);
    return discount.discount_type === 'percent' ? (total * value) / 100 : value;
}

/** What an issued bill is worth and what remains to pay. */
export type BillBalance = {
    total: number;
    discounts: number;
    payable: number;
    paid: number;
    balance: number;
    /** Whole percentage paid, 0 when nothing is payable. */
    paidShare: number;
    unpaidShare: number;
};

/** Payable, paid, balance and shares of an issued bill from its stored figures. */
export function billBalance(
    storedTotal: unknown,
    lines: readonly BillLine[],
    discounts: readonly GrantedDiscount[],
    payments: readonly { amount?: unknown }[],
): BillBalance {
    const stored = toAmount(storedTotal);
    const total = stored !== 0 ? stored : billTotals(lines, 0, 0, 0).subtotal;
    const discounted = sum(discounts.map((discount) => grantedDiscountValue(discount, total)));
    const payable = Math.max(0, dropNoise(total - discounted));
    const paid = sum(payments.map((payment) => toAmount(payment.amount)));
    // Compared in whole paise so float noise never leaves a phantom balance.
    const balance = toPaise(paid) >= toPaise(payable) ? 0 : dropNoise(payable - paid);
    const paidShare = payable > 0 ? Math.round((paid / payable) * 100) : 0;
    return {
        total,
        discounts: discounted,
        payable,
        paid,
        balance,
        paidShare,
        unpaidShare: 100 - paidShare,
    };
}

/** Whether `paid` covers `payable`, judged in whole paise. */
function covers(paid: number, payable: number): boolean {
    return toPaise(toAmount(paid)) >= toPaise(toAmount(payable));
}

/** Status written after recording a payment: "paid" once the paid sum reaches the payable. */
export function statusAfterPayment(paidSum: number, payable: number): 'paid' | 'partial' {
    return covers(paidSum, payable) ? 'paid' : 'partial';
}

/** Status written after removing a payment, from the sum that remains. */
export function statusAfterRemoval(
    remainingSum: number,
    payable: number,
): 'paid' | 'partial' | 'pending' {
    if (covers(remainingSum, payable)) return 'paid';
    return toPaise(toAmount(remainingSum)) > 0 ? 'partial' : 'pending';
}

/** The stored invoice fields the printed status reads. */
export type StoredInvoiceStatus = {
    status?: string | null;
    paid_amount?: unknown;
    total_amount?: unknown;
};

/** The status label printed on an invoice. */
export function printedStatusLabel(
    invoice: StoredInvoiceStatus,
): 'Paid' | 'Partially Paid' | 'Draft' | 'Unpaid' {
    if (invoice.status === 'paid') return 'Paid';
    if (invoice.status === 'partial') return 'Partially Paid';
    if (invoice.status === 'draft') return 'Draft';
    const paid = toAmount(invoice.paid_amount);
    const total = toAmount(invoice.total_amount);
    if (total > 0 && covers(paid, total)) return 'Paid';
    return paid > 0 ? 'Partially Paid' : 'Unpaid';
}
