// Patient CSV: writing the export (quoted, formula-safe) and reading an import file into rows.
import { registeredOf, type ListedPatient } from './rules';

/** Cells starting with these could run as a formula in a spreadsheet. */
const formulaStart = /^[=+\-@\t\r]/;

/** A cell made safe for spreadsheets: a leading "'" before a formula start character. */
export const neutralise = (cell: string): string => (formulaStart.test(cell) ? `'${cell}` : cell);

/** The neutralising "'" taken off again when a file written by the export is read back. */
const restore = (cell: string): string => (/^'[=+\-@\t\r]/.test(cell) ? cell.slice(1) : cell);

/** One CSV line: every cell neutralised, quoted, inner quotes doubled, joined by commas. */
export const csvLine = (cells: readonly string[]): string =>
    cells.map((c) => `"${neutralise(c).replaceAll('"', '""')}"`).join(',');

/** A whole CSV text, rows joined by a line feed. */
export const csvText = (rows: ReadonlyArray<readonly string[]>): string => rows.map(csvLine).join('\n');

/** Export header. */
export const exportHeader = ['Patient ID', 'Name', 'Gender', 'Age', 'Phone Number', 'Treatment', 'Registered Date'];

/** Import template header. */
export const templateHeader = ['Name', 'Gender', 'Age', 'Phone Number', 'Treatment', 'Registered Date'];

/** The template: header and one sample row. */
export const templateCsv = (): string =>
    csvText([templateHeader, ['Ravi Kumar', 'Male', '34', '9876543210', 'Root Canal', '2024-01-15']]);

/** The export rows under the header; `ids` holds each patient's Patient ID from the full list. */
export function exportCsv(rows: readonly ListedPatient[], ids: ReadonlyMap<string, string>): string {
    const body = rows.map((p) => [
        ids.get(p.id) ?? '',
        p.name,
        p.gender ?? '',
        p.age === null || p.age === undefined ? '' : String(p.age),
        p.phone ?? '',
        p.treatment ?? '',
        (registeredOf(p) ?? '').slice(0, 10),
    ]);
    return csvText([exportHeader, ...body]);
}

/**
 * Splits CSV text into rows of trimmed cells. A double quote toggles quoting, two inside quotes
 * stand for one, and a line break inside quotes stays in the cell; blank lines are dropped.
 */
export function parseCsv(text: string): string[][] {
    const rows: string[][] = [];
    let row: string[] = [];
    let cell = '';
    let quoted = false;
    const endRow = () => {
        row.push(cell);
        if (row.some((c) => c.trim() !== '')) rows.push(row.map((c) => restore(c.trim())));
        row = [];
        cell = '';
    };
    for (let i = 0; i < text.length; i += 1) {
        const ch = text[i];
        if (ch === '"') {
            if (quoted && text[i + 1] === '"') {
                cell += '"';
                i += 1;
            } else {
                quoted = !quoted;
            }
        } else if (ch === ',' && !quoted) {
            row.push(cell);
            cell = '';
        } else if ((ch === '\n' || ch === '\r') && !quoted) {
            if (ch === '\r' && text[i + 1] === '\n') i += 1;
            endRow();
        } else {
            cell += ch;
        }
    }
    if (cell !== '' || row.length > 0) endRow();
    return rows;
}

/** One import row as the preview shows it. */
export type ImportRow = {
    name: string;
    phone: string;
    gender: string;
    age: string;
    treatment: string;
    registered: string;
    ready: boolean;
};

/** A row is ready with a name and a 10-digit phone. */
export const isReady = (name: string, phone: string): boolean => name.trim() !== '' && /^\d{10}$/.test(phone);

/** The rows of an import file, or the message shown in the dialog. */
export function readImport(text: string): { ok: true; rows: ImportRow[] } | { ok: false; message: string } {
    const lines = parseCsv(text);
    if (lines.length < 2) return { ok: false, message: 'No patient rows found in this file.' };
    const header = lines[0].map((h) => h.trim().toLowerCase());
    const exact = (name: string) => header.indexOf(name);
    const containing = (part: string) => header.findIndex((h) => h.includes(part));
    const col = {
        name: exact('name'),
        gender: exact('gender'),
        age: exact('age'),
        treatment: exact('treatment'),
        phone: containing('phone'),
        registered: containing('registered'),
    };
    if (col.name < 0 || col.phone < 0) {
        return {
            ok: false,
            message: 'CSV must include "Name" and "Phone Number" columns. Download the template to see the expected headers.',
        };
    }
    const at = (cells: string[], index: number) => (index < 0 ? '' : (cells[index] ?? '').trim());
    const rows = lines.slice(1).map((cells) => {
        const name = at(cells, col.name);
        const phone = at(cells, col.phone).replace(/\D/g, '');
        return {
            name,
            phone,
            gender: at(cells, col.gender),
            age: at(cells, col.age),
            treatment: at(cells, col.treatment),
            registered: at(cells, col.registered),
            ready: isReady(name, phone),
        };
    });
    return { ok: true, rows };
}

/** A readable date text as a timestamp (the day at 00:00 UTC for "YYYY-MM-DD"), else null. */
function registeredStamp(text: string): string | null {
    if (text === '') return null;
    if (/^\d{4}-\d{2}-\d{2}$/.test(text)) return `${text}T00:00:00.000Z`;
    const ms = Date.parse(text);
    return Number.isNaN(ms) ? null : new Date(ms).toISOString();
}

/** The `patients` record an import row writes (without `clinic_id`). */
export function importRecord(row: ImportRow): Record<string, unknown> {
    const age = Number.parseInt(row.age, 10);
    return {
        name: row.name.trim(),
        phone: row.phone,
        age: Number.isNaN(age) || age === 0 ? null : age,
        gender: row.gender === '' ? null : row.gender,
        treatment: row.treatment === '' ? null : row.treatment,
        registered_at: registeredStamp(row.registered),
    };
}
