// Rupee amounts: reading, noise-free rounding and the display forms (dialogs, cards, print).

/** Reads a quantity, price or amount; anything that is not a finite number counts as 0. */
export function toAmount(value: unknown): number {
    const n = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
    return typeof n === 'number' && Number.isFinite(n) ? n : 0;
}

/** Largest magnitude below which a double still carries a fraction worth cleaning. */
const exactBeyond = 1e15;

/** Drops binary noise past 15 significant digits (0.1 + 0.2 → 0.3), keeping every real digit. */
export function dropNoise(value: number): number {
    if (!Number.isFinite(value) || Math.abs(value) >= exactBeyond) return value;
    return Number(value.toPrecision(15));
}

/** Rounds half away from zero to `decimals` places, judging halves after dropping binary noise. */
export function roundHalfAway(value: number, decimals: number): number {
    const amount = toAmount(value);
    const scale = 10 ** decimals;
    const scaled = Math.abs(amount) * scale;
    if (scaled >= 2 ** 53) return amount;
    const rounded = Math.round(dropNoise(scaled)) / scale;
    return amount < 0 && rounded !== 0 ? -rounded : rounded;
}

/** Whole paise of an amount in rupees, rounded half away from zero (8.325 → 833). */
export function toPaise(rupees: number): number {
    return Math.round(roundHalfAway(rupees, 2) * 100);
}

/** The exact decimal digits of a whole, non-negative double (no exponent form). */
export function wholeDigits(whole: number): string {
    return BigInt(Math.trunc(Math.abs(whole))).toString();
}

/** Digit grouping of the "en-IN" locale: the last three digits, then groups of two (12,34,567). */
export function groupIndian(digits: string): string {
    if (digits.length <= 3) return digits;
    const head = digits.slice(0, -3);
    const pairs = head.length % 2 === 1 ? [head[0]] : [];
    for (let i = head.length % 2; i < head.length; i += 2) pairs.push(head.slice(i, i + 2));
    return `${pairs.join(',')},${digits.slice(-3)}`;
}

/** The grouped figure without sign or symbol, with exactly 0 or 2 decimals ("1,23,456.78"). */
function groupedFigure(amount: number, decimals: 0 | 2): { negative: boolean; figure: string } {
    const rounded = roundHalfAway(amount, decimals);
    const magnitude = Math.abs(rounded);
    if (decimals === 0) {
        return { negative: rounded < 0, figure: groupIndian(wholeDigits(magnitude)) };
    }
    // Past 2^53 paise a double cannot count single paise; such figures show whole rupees.
    const paise =
        magnitude * 100 < 2 ** 53
            ? wholeDigits(Math.round(magnitude * 100))
            : `${wholeDigits(magnitude)}00`;
    const padded = paise.padStart(3, '0');
    return {
        negative: rounded < 0,
        figure: `${groupIndian(padded.slice(0, -2))}.${padded.slice(-2)}`,
    };
}

/** A number in "en-IN" grouping with exactly 0 or 2 decimals and a leading "-" when negative. */
export function formatGrouped(amount: number, decimals: 0 | 2): string {
    const { negative, figure } = groupedFigure(amount, decimals);
    return negative ? `-${figure}` : figure;
}

/** Rupees as dialogs and printed documents show them: "₹1,23,456.78", "-₹50.00". */
export function formatRupees(amount: number): string {
    const { negative, figure } = groupedFigure(amount, 2);
    return `${negative ? '-' : ''}₹${figure}`;
}

/** Rupees as cards, lists and the calendar show them, without decimals: "₹2,34,567". */
export function formatRupeesWhole(amount: number): string {
    const { negative, figure } = groupedFigure(amount, 0);
    return `${negative ? '-' : ''}₹${figure}`;
}

/** A printed discount row's figure: "− ₹" and the amount's size with two decimals. */
export function formatPrintedDiscount(amount: number): string {
    return `− ${formatRupees(Math.abs(toAmount(amount)))}`;
}

/** Tenths of `unit` in `whole` rupees, rounded half up, as text without a trailing ".0". */
function tenthsOf(whole: number, unit: number): string {
    const tenths = Math.floor((whole * 10) / unit + 0.5);
    return tenths % 10 === 0 ? String(tenths / 10) : (tenths / 10).toFixed(1);
}

/**
 * The compact form: "L" for lakh, "K" for thousand, one decimal unless it is ".0", below a
 * thousand the rounded rupees ("₹2.5L", "₹2L", "₹1.5K", "₹999"). The unit is chosen after
 * rounding, so 99,990 reads "₹1L" rather than "₹100K".
 */
export function formatRupeesCompact(amount: number): string {
    const rounded = roundHalfAway(amount, 0);
    const whole = Math.abs(rounded);
    const sign = rounded < 0 ? '-' : '';
    if (whole >= 99_950) return `${sign}₹${tenthsOf(whole, 100_000)}L`;
    if (whole >= 1_000) return `${sign}₹${tenthsOf(whole, 1_000)}K`;
    return `${sign}₹${whole}`;
}
