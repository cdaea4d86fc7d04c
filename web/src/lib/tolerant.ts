// Schema-tolerant writes: a column the service does not know is dropped and the write retried.
import { backend } from './backend';
import { fail, fromResponse, type AppError, type Result } from './result';

type Row = Record<string, unknown>;
type Attempt<T> = (row: Row) => PromiseLike<{ data: T; error: AppError | null }>;

const missingColumnCodes = new Set(['42703', 'PGRST204']);
const missingColumnText = /does not exist|could not find|is missing/i;

/** Whether the service reports a column it does not know. */
export const isMissingColumn = (error: AppError): boolean =>
    (error.code !== undefined && missingColumnCodes.has(error.code)) ||
    (missingColumnText.test(error.message) && /column/i.test(error.message));

/** The key of `row` that an error names as a missing column, or null when it names none. */
export function missingColumn(error: AppError, row: Row): string | null {
    if (!isMissingColumn(error)) return null;
    for (const key of Object.keys(row)) {
        const quoted = [`'${key}'`, `"${key}"`, `.${key} `, `.${key}"`];
        if (quoted.some((form) => error.message.includes(form))) return key;
        if (error.message.endsWith(`.${key}`) || error.message.includes(`column ${key} `)) {
            return key;
        }
    }
    return null;
}

/** Runs `attempt`, dropping each missing column it reports, at most once per key plus one. */
export async function tolerantWrite<T>(row: Row, attempt: Attempt<T>): Promise<Result<T>> {
    let current = { ...row };
    const tries = Object.keys(row).length + 1;
    for (let i = 0; i < tries; i += 1) {
        const response = await attempt(current);
        if (!response.error) return fromResponse(response);
        if (!isMissingColumn(response.error)) return fromResponse(response);
        const key = missingColumn(response.error, current);
        if (key === null) break;
        const { [key]: _dropped, ...rest } = current;
        current = rest;
    }
    return fail('unresolved schema mismatch');
}

/** Inserts `row` into `table`, returning the inserted rows' `select` columns. */
export async function tolerantInsert(table: string, row: Row, select = '*'): Promise<Result<Row[]>> {
    const result = await tolerantWrite(row, (r) => backend().from(table).insert(r).select(select));
    return result.ok ? { ok: true, value: (result.value ?? []) as unknown as Row[] } : result;
}

/** Updates the row of `table` whose `id` matches, with schema-tolerant retries. */
export function tolerantUpdate(table: string, id: string, row: Row): Promise<Result<null>> {
    return tolerantWrite(row, (r) => backend().from(table).update(r).eq('id', id));
}
