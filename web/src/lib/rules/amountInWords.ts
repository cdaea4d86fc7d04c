// The amount in words in the Indian numbering system (crore, lakh, thousand), as printed on bills.
import { roundHalfAway, wholeDigits } from './money';

const ones = [
    '',
    'One',
    'Two',
    'Three',
    'Four',
    'Five',
    'Six',
    'Seven',
    'Eight',
    'Nine',
    'Ten',
    'Eleven',
    'Twelve',
    'Thirteen',
    'Fourteen',
    'Fifteen',
    'Sixteen',
    'Seventeen',
    'Eighteen',
    'Nineteen',
];
const tens = ['', '', 'Twenty', 'Thirty', 'Forty', 'Fifty', 'Sixty', 'Seventy', 'Eighty', 'Ninety'];

/** Words for 1 to 999, without "and": "Seven Hundred Eighty Nine". */
function spellGroup(n: number): string {
    const words: string[] = [];
    if (n >= 100) words.push(`${ones[Math.floor(n / 100)]} Hundred`);
    const rest = n % 100;
    if (rest >= 20) {
        words.push(
            rest % 10 === 0
                ? tens[Math.floor(rest / 10)]
                : `${tens[Math.floor(rest / 10)]} ${ones[rest % 10]}`,
        );
    } else if (rest > 0) {
        words.push(ones[rest]);
    }
    return words.join(' ');
}

/**
 * Words for a whole number given as decimal digits. A crore count of a thousand or more is
 * itself spelled in the Indian system ("Two Thousand Crore", "One Lakh Crore"), so every
 * amount reads as correct English instead of "Twenty Hundred Crore".
 */
function spellDigits(digits: string): string {
    const crore = digits.length > 7 ? digits.slice(0, -7) : '';
    const padded = digits.padStart(7, '0');
    const pieces: string[] = [];
    if (crore !== '') {
        const count = crore.length > 3 ? spellDigits(crore) : spellGroup(Number(crore));
        pieces.push(`${count} Crore`);
    }
    const groups = [
        [Number(padded.slice(-7, -5)), ' Lakh'],
        [Number(padded.slice(-5, -3)), ' Thousand'],
        [Number(padded.slice(-3)), ''],
    ] as const;
    for (const [value, suffix] of groups) {
        if (value > 0) pieces.push(`${spellGroup(value)}${suffix}`);
    }
    return pieces.join(' ');
}

/** The amount in words, rounded to whole rupees, sign ignored: "One Lakh Fifty Thousand … Only". */
export function amountInWords(amount: number): string {
    const whole = Math.abs(roundHalfAway(amount, 0));
    if (whole === 0) return 'Zero Rupees Only';
    return `${spellDigits(wholeDigits(whole))} Rupees Only`;
}
