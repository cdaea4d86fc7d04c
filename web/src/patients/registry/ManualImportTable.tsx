// The manual import table: rows typed one by one, each ready with a name and a 10-digit phone.
import { isReady, type ImportRow } from './csv';

/** One typed row with its own id. */
export type ManualRow = Omit<ImportRow, 'ready'> & { key: number };

let nextKey = 1;

/** An empty manual row. */
export const blankRow = (): ManualRow => ({ key: nextKey++, name: '', phone: '', gender: '', age: '', treatment: '', registered: '' });

/** The manual rows as import rows. */
export const manualImportRows = (rows: readonly ManualRow[]): ImportRow[] =>
    rows.map(({ key: _key, ...row }) => ({ ...row, name: row.name.trim(), ready: isReady(row.name, row.phone) }));

/** Props: the rows and their change callback. */
export type ManualImportTableProps = { rows: readonly ManualRow[]; onChange: (rows: ManualRow[]) => void };

/** The editable table with "Add another patient". */
export function ManualImportTable({ rows, onChange }: ManualImportTableProps) {
    const set = (key: number, patch: Partial<ManualRow>) => onChange(rows.map((r) => (r.key === key ? { ...r, ...patch } : r)));
    const ready = manualImportRows(rows).filter((r) => r.ready).length;
    return (
        <div className="manual-import">
            <table className="import-table">
                <thead>
                    <tr><th>Name *</th><th>Gender</th><th>Age</th><th>Phone *</th><th>Treatment</th><th>Registered On</th><th /></tr>
                </thead>
                <tbody>
                    {rows.map((r, i) => (
                        <tr key={r.key}>
                            <td><input aria-label={`Name ${i + 1}`} value={r.name} onChange={(e) => set(r.key, { name: e.target.value })} /></td>
                            <td>
                                <select aria-label={`Gender ${i + 1}`} value={r.gender} onChange={(e) => set(r.key, { gender: e.target.value })}>
                                    <option value="">—</option><option value="male">Male</option><option value="female">Female</option><option value="other">Other</option>
                                </select>
                            </td>
                            <td><input aria-label={`Age ${i + 1}`} inputMode="numeric" value={r.age} onChange={(e) => set(r.key, { age: e.target.value.replace(/\D/g, '').slice(0, 2) })} /></td>
                            <td><input aria-label={`Phone ${i + 1}`} inputMode="numeric" value={r.phone} onChange={(e) => set(r.key, { phone: e.target.value.replace(/\D/g, '').slice(0, 10) })} /></td>
                            <td><input aria-label={`Treatment ${i + 1}`} placeholder="e.g. Cleaning" value={r.treatment} onChange={(e) => set(r.key, { treatment: e.target.value })} /></td>
                            <td><input aria-label={`Registered On ${i + 1}`} type="date" value={r.registered} onChange={(e) => set(r.key, { registered: e.target.value })} /></td>
                            <td><button type="button" className="icon-button" aria-label={`Remove row ${i + 1}`} onClick={() => onChange(rows.filter((x) => x.key !== r.key))}>🗑</button></td>
                        </tr>
                    ))}
                </tbody>
            </table>
            <button type="button" className="link" onClick={() => onChange([...rows, blankRow()])}>Add another patient</button>
            <p className="muted small">{ready} ready to import · Rows without a name or valid phone are skipped.</p>
        </div>
    );
}
