// Test support: the tables of cases in testdata/rules, which the server's tests read too.
import amountInWords from '../../../../testdata/rules/amount_in_words.json';
import money from '../../../../testdata/rules/money.json';
import phone from '../../../../testdata/rules/phone.json';

/** The shared tables, by file. */
export const sharedCases = {
    amountInWords: amountInWords.cases,
    money: money.cases,
    phone: phone.cases,
};

/** A case's amount: `amount`, or its `terms` summed left to right as code would sum them. */
export function caseAmount(entry: { amount?: number; terms?: number[] }): number {
    return entry.terms ? entry.terms.reduce((total, term) => total + term, 0) : (entry.amount ?? 0);
}
