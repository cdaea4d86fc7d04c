// Master list reads and writes, with the column map learned per table for the page's life.
import { backend } from '../../lib/backend';
import { fail, fromResponse, ok, type Result } from '../../lib/result';
import {
    categoryCandidates, descriptionCandidates, discoverColumns, itemsFrom, missesColumn, nameCandidates, noNameColumn,
    type ColumnMap, type Item,
} from './rules';

const maps = new Map<string, ColumnMap>();

/** The known map of a table, if any. */
export const columnMapOf = (table: string): ColumnMap | null => maps.get(table) ?? null;

/** Up to 200 rows of the table as items; learns the map from the first row. */
export async function loadItems(table: string): Promise<Result<Item[]>> {
    const response = await backend().from(table).select('*').limit(200);
    if (response.error) return fail(`Could not load ${table}. ${response.error.message}`);
    const rows = (response.data ?? []) as Array<Record<string, unknown>>;
    if (!maps.has(table) && rows.length > 0) maps.set(table, discoverColumns(rows[0]));
    return ok(itemsFrom(rows, columnMapOf(table)));
}

/** What the dialog saves. */
export type ItemInput = { name: string; description: string; category: string };

const orNull = (text: string): string | null => (text.trim() === '' ? null : text.trim());

/** Saves with a known name column: insert, or update by id. */
async function saveKnown(table: string, map: ColumnMap & { name: string }, input: ItemInput, id: string | null, clinicId: string | null) {
    const row: Record<string, unknown> = { [map.name]: input.name.trim() };
    if (map.description) row[map.description] = orNull(input.description);
    if (map.category) row[map.category] = orNull(input.category);
    const response = id
        ? await backend().from(table).update(row).eq('id', id)
        : await backend().from(table).insert({ ...row, clinic_id: clinicId });
    return response.error ? fail<null>(`Could not save item. ${response.error.message}`) : ok(null);
}

/** Tries each candidate as an update of the row; the first that works becomes the column. */
async function probeUpdate(table: string, id: string, candidates: string[], value: string): Promise<string | null> {
    for (const column of candidates) {
        const { error } = await backend().from(table).update({ [column]: value }).eq('id', id);
        if (!error) return column;
    }
    return null;
}

/** Saves into a table whose name column is not known yet, trying the candidates in order. */
async function saveProbing(table: string, input: ItemInput, editId: string | null, clinicId: string | null): Promise<Result<null>> {
    const name = input.name.trim();
    let found: { column: string; id: string } | null = null;
    for (const column of nameCandidates) {
        const response = await backend().from(table).insert({ [column]: name, clinic_id: clinicId }).select('id').single();
        if (!response.error) {
            found = { column, id: String((response.data as { id: unknown }).id) };
            break;
        }
        if (!missesColumn({ message: response.error.message, code: response.error.code }, column)) {
            return fail(`Could not save item. ${response.error.message}`);
        }
    }
    if (!found) return fail(`Could not save item. ${noNameColumn(table)}`);
    const map: ColumnMap = { name: found.column, description: null, category: null };
    maps.set(table, map);
    let rowId = found.id;
    if (editId) {
        await backend().from(table).delete().eq('id', found.id);
        const { error } = await backend().from(table).update({ [found.column]: name }).eq('id', editId);
        if (error) return fail(`Could not save changes. ${error.message}`);
        rowId = editId;
    }
    if (input.description.trim()) map.description = await probeUpdate(table, rowId, descriptionCandidates, input.description.trim());
    if (input.category.trim()) map.category = await probeUpdate(table, rowId, categoryCandidates, input.category.trim());
    return ok(null);
}

/** Saves an item (new when `id` is null). A blank name does nothing. */
export async function saveItem(table: string, input: ItemInput, id: string | null, clinicId: string | null): Promise<Result<null>> {
    if (input.name.trim() === '') return ok(null);
    const map = columnMapOf(table);
    try {
        return map?.name ? await saveKnown(table, { ...map, name: map.name }, input, id, clinicId) : await saveProbing(table, input, id, clinicId);
    } catch (thrown) {
        return fail(`Could not save item. ${thrown instanceof Error ? thrown.message : 'Unknown error.'}`);
    }
}

/** Deletes an item by id. */
export async function deleteItem(table: string, id: string): Promise<Result<null>> {
    const result = fromResponse(await backend().from(table).delete().eq('id', id));
    return result.ok ? ok(null) : fail(`Could not delete item. ${result.error.message}`);
}
