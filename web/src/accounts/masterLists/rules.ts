// Practice master lists: the eight tables, column discovery from a row, items and diagnosis groups.
import type { SectionKey } from '../../frame/routes';
import type { AppError } from '../../lib/result';

/** Label and table of each list section. */
export const masterLists: Partial<Record<SectionKey, { label: string; table: string }>> = {
    chief_complaints: { label: 'Chief Complaints', table: 'complaints' },
    medical_history: { label: 'Medical History', table: 'medical_history_list' },
    clinical_advice: { label: 'Clinical Advice', table: 'advice_list' },
    on_examination: { label: 'On Examination', table: 'on_examination_list' },
    dental_history: { label: 'Dental History', table: 'dental_history_list' },
    diagnosis: { label: 'Diagnosis', table: 'diagnosis_list' },
    allergies: { label: 'Allergies', table: 'allergies_list' },
    ongoing_medication: { label: 'Ongoing Medication', table: 'medications_list' },
};

export const nameCandidates = ['name', 'title', 'label', 'text', 'item', 'item_name', 'advice', 'value'];
export const descriptionCandidates = ['description', 'notes', 'details', 'desc', 'note'];
export const categoryCandidates = ['category', 'heading', 'group_name', 'section'];
const neverUsed = new Set(['id', 'created_at', 'updated_at', 'user_id', 'clinic_id']);

/** Known diagnosis categories in display order. */
export const knownCategories = [
    'Bacterial & Infectious',
    'Physical Damage & Wear',
    'Alignment, Growth & Development',
    'Gum & Supporting Structures',
    'Sensitivity & Appearance',
];

/** Which column holds each role in one table; null where there is none. */
export type ColumnMap = { name: string | null; description: string | null; category: string | null };

/** The map read from one row of the table. */
export function discoverColumns(row: Record<string, unknown>): ColumnMap {
    const keys = Object.keys(row).filter((k) => !neverUsed.has(k));
    const name = nameCandidates.find((c) => keys.includes(c)) ?? keys.find((k) => typeof row[k] === 'string') ?? null;
    const pick = (candidates: string[]) => candidates.find((c) => c !== name && keys.includes(c)) ?? null;
    return { name, description: pick(descriptionCandidates), category: pick(categoryCandidates) };
}

/** One list item as shown. */
export type Item = { id: string; name: string; description: string; category: string };

const text = (value: unknown): string => (value === null || value === undefined ? '' : String(value));

/** Items from rows: named by the map (or `name`), empty names dropped, sorted by name. */
export function itemsFrom(rows: ReadonlyArray<Record<string, unknown>>, map: ColumnMap | null): Item[] {
    return rows
        .map((r) => ({
            id: text(r.id),
            name: text(r[map?.name ?? 'name']),
            description: map?.description ? text(r[map.description]) : '',
            category: map?.category ? text(r[map.category]) : '',
        }))
        .filter((i) => i.name !== '')
        .sort((a, b) => a.name.localeCompare(b.name));
}

/** Items grouped by category in order: known ones, others alphabetically, then the fallback group. */
export function groupByCategory<T extends { category: string }>(items: readonly T[], fallback: string): Array<[string, T[]]> {
    const groups = new Map<string, T[]>();
    for (const item of items) {
        const key = item.category.trim() || fallback;
        groups.set(key, [...(groups.get(key) ?? []), item]);
    }
    const rank = (key: string) => (key === fallback ? 2 : knownCategories.includes(key) ? 0 : 1);
    return [...groups.entries()].sort(([a], [b]) => {
        const byRank = rank(a) - rank(b);
        if (byRank !== 0) return byRank;
        return rank(a) === 0 ? knownCategories.indexOf(a) - knownCategories.indexOf(b) : a.localeCompare(b);
    });
}

/** Whether an insert failed because `column` does not exist on the table. */
export function missesColumn(error: AppError, column: string): boolean {
    if (error.code === '42703' || error.code === 'PGRST204') return true;
    const message = error.message.toLowerCase();
    return message.includes(column.toLowerCase()) && (message.includes('does not exist') || message.includes('could not find'));
}

/** The message when no name candidate exists on the table. */
export const noNameColumn = (table: string): string =>
    `Could not determine the name column for "${table}". None of the expected column names (${nameCandidates.join(', ')}) exist on this table.`;
