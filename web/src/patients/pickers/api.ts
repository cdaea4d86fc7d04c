// The pickers' reads and the master-list growth; failures give empty results and are not shown.
import { backend } from '../../lib/backend';
import { containsPattern, escapeLike } from '../../lib/rules/search';
import { detectCatalogueColumns, type CatalogueColumns, type Condition } from './rules';

/** Up to 8 `id, name` rows whose name contains the text, ignoring case. */
export async function searchList(table: string, text: string): Promise<Array<{ id: string; name: string }>> {
    const { data } = await backend().from(table).select('id, name').ilike('name', containsPattern(text)).limit(8);
    return (data ?? []) as Array<{ id: string; name: string }>;
}

/** Adds the value to the master list unless a row already has it, ignoring case. */
export async function growList(table: string, value: string): Promise<void> {
    const { data, error } = await backend().from(table).select('id').ilike('name', escapeLike(value)).limit(1);
    if (error || (data ?? []).length > 0) return;
    await backend().from(table).insert({ name: value });
}

const detected = new Map<string, CatalogueColumns>();

/** Up to 50 rows of a catalogue with its columns, detected once per table. */
export async function readCatalogue(table: string): Promise<{ rows: Array<Record<string, unknown>>; columns: CatalogueColumns }> {
    const { data } = await backend().from(table).select('*').limit(50);
    const rows = (data ?? []) as Array<Record<string, unknown>>;
    if (!detected.has(table) && rows.length > 0) detected.set(table, detectCatalogueColumns(rows[0]));
    return { rows, columns: detected.get(table) ?? { name: 'name', price: null } };
}

const descriptionColumns = ['description', 'notes', 'details', 'desc', 'note'];

/** Up to 500 diagnosis rows with a name, sorted by name. */
export async function readConditions(): Promise<Condition[]> {
    const { data } = await backend().from('diagnosis_list').select('*').limit(500);
    return ((data ?? []) as Array<Record<string, unknown>>)
        .filter((r) => typeof r.name === 'string' && r.name !== '')
        .map((r) => ({
            id: String(r.id),
            name: String(r.name),
            category: typeof r.category === 'string' ? r.category.trim() : '',
            description: String(descriptionColumns.map((c) => r[c]).find((v) => typeof v === 'string' && v !== '') ?? ''),
        }))
        .sort((a, b) => a.name.localeCompare(b.name));
}
