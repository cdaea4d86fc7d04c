// Test support: reads a table of cases from testdata/rules, which the server's tests read too.
import { readFileSync } from 'node:fs';

/** The `cases` array of testdata/rules/{name}.json. */
export function sharedCases<T>(name: string): T[] {
    const url = new URL(`../../../../testdata/rules/${name}.json`, import.meta.url);
    return (JSON.parse(readFileSync(url, 'utf8')) as { cases: T[] }).cases;
}

/** A case's amount: `amount`, or its `terms` summed left to right as code would sum them. */
export function caseAmount(entry: { amount?: number; terms?: number[] }): number {
    return entry.terms ? entry.terms.reduce((total, term) => total + term, 0) : (entry.amount ?? 0);
}
