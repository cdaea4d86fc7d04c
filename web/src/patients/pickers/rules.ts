// Picker rules: catalogue column detection, catalogue matches and the condition groups.
import { groupByCategory } from '../../accounts/masterLists/rules';

const nameColumns = ['name', 'title', 'label', 'text', 'item', 'item_name', 'procedure', 'procedure_name', 'diagnosis', 'value'];
const priceColumns = ['price', 'fee', 'cost', 'amount', 'rate', 'default_price'];

/** The catalogue's name and price columns as read from its first row. */
export type CatalogueColumns = { name: string; price: string | null };

/** Detects the columns from a row: the first known name, else the first text column, else `name`. */
export function detectCatalogueColumns(row: Record<string, unknown>): CatalogueColumns {
    const keys = Object.keys(row);
    const name = nameColumns.find((c) => keys.includes(c)) ?? keys.find((k) => typeof row[k] === 'string') ?? 'name';
    return { name, price: priceColumns.find((c) => keys.includes(c)) ?? null };
}

/** One catalogue match; a price of 0 or none counts as none. */
export type CatalogueMatch = { id: string; name: string; price: number | null };

/** The first 8 rows whose name contains the text, ignoring case. */
export function catalogueMatches(rows: ReadonlyArray<Record<string, unknown>>, columns: CatalogueColumns, text: string): CatalogueMatch[] {
    const needle = text.trim().toLowerCase();
    return rows
        .map((r) => {
            const price = columns.price ? Number(r[columns.price]) : NaN;
            return { id: String(r.id ?? ''), name: String(r[columns.name] ?? ''), price: Number.isFinite(price) && price !== 0 ? price : null };
        })
        .filter((m) => m.name.toLowerCase().includes(needle))
        .slice(0, 8);
}

/** A condition of the diagnosis list. */
export type Condition = { id: string; name: string; category: string; description: string };

/** Conditions grouped: known groups in order, others alphabetically, "Other" last. */
export const conditionGroups = (conditions: readonly Condition[]) => groupByCategory(conditions, 'Other');

/** Whether `value` is already in `values`, ignoring case. */
export const hasValue = (values: readonly string[], value: string): boolean =>
    values.some((v) => v.toLowerCase() === value.toLowerCase());
