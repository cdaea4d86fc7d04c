// The registry's columns: their order, labels, default widths and the stored visible set.

/** Column keys in their fixed display order. */
export const columnKeys = [
    'patientId',
    'details',
    'contact',
    'genderAge',
    'treatment',
    'address',
    'dob',
    'bloodGroup',
    'allergies',
    'referredBy',
    'registered',
    'lastVisit',
    'actions',
] as const;

/** One column key. */
export type ColumnKey = (typeof columnKeys)[number];

/** Label, default width and whether a column shows by default. */
export const columnInfo: Record<ColumnKey, { label: string; width: number; shown: boolean }> = {
    patientId: { label: 'Patient ID', width: 110, shown: true },
    details: { label: 'Patient Details', width: 220, shown: true },
    contact: { label: 'Contact', width: 140, shown: true },
    genderAge: { label: 'Gender / Age', width: 120, shown: true },
    treatment: { label: 'Treatment', width: 140, shown: true },
    address: { label: 'Address', width: 180, shown: false },
    dob: { label: 'Date of birth', width: 120, shown: false },
    bloodGroup: { label: 'Blood group', width: 110, shown: false },
    allergies: { label: 'Allergies', width: 160, shown: false },
    referredBy: { label: 'Referred by', width: 140, shown: false },
    registered: { label: 'Registered', width: 120, shown: false },
    lastVisit: { label: 'Last Visit', width: 120, shown: true },
    actions: { label: 'Actions', width: 90, shown: true },
};

/** The column that cannot be hidden. */
export const alwaysOn: ColumnKey = 'details';

/** Local preferences key of the chosen set. */
export const COLUMNS_KEY = 'kavinora_patients_columns_v1';

/** Narrowest a dragged column may get, in pixels. */
export const MIN_WIDTH = 70;

/** The default visible set. */
export const defaultColumns = (): ColumnKey[] => columnKeys.filter((k) => columnInfo[k].shown);

const isColumnKey = (value: unknown): value is ColumnKey =>
    typeof value === 'string' && (columnKeys as readonly string[]).includes(value);

/** The stored set: unknown keys dropped; missing, empty or unreadable gives the default set. */
export function parseColumns(stored: string | null): ColumnKey[] {
    if (!stored) return defaultColumns();
    try {
        const parsed: unknown = JSON.parse(stored);
        if (!Array.isArray(parsed)) return defaultColumns();
        const keys = parsed.filter(isColumnKey);
        return keys.length === 0 ? defaultColumns() : keys;
    } catch {
        return defaultColumns();
    }
}

/** The visible columns in display order, with the always-on column included. */
export const visibleInOrder = (chosen: readonly ColumnKey[]): ColumnKey[] =>
    columnKeys.filter((k) => k === alwaysOn || chosen.includes(k));

/** Default widths of every column. */
export const defaultWidths = (): Record<ColumnKey, number> =>
    Object.fromEntries(columnKeys.map((k) => [k, columnInfo[k].width])) as Record<ColumnKey, number>;
