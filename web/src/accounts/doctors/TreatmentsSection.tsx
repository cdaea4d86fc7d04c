// "Treatments & Pricing": the price list with search, edit in place, add, delete and CSV import.
import { useCallback, useEffect, useState } from 'react';
import { Modal } from '../../ui/Modal';
import { ErrorBar } from '../../ui/ErrorBar';
import { useClinic } from '../ClinicContext';
import { addTreatments, deleteTreatment, loadTreatments, updateTreatment, type Treatment } from './api';
import { priceOf, treatmentLines } from './rules';
import './doctors.css';

type Draft = { id: string; name: string; price: string };
type Dialog = 'none' | 'add' | 'import';

/** The section. */
export function TreatmentsSection() {
    const { clinicId } = useClinic();
    const [rows, setRows] = useState<Treatment[]>([]);
    const [query, setQuery] = useState('');
    const [error, setError] = useState('');
    const [draft, setDraft] = useState<Draft | null>(null);
    const [dialog, setDialog] = useState<Dialog>('none');
    const [added, setAdded] = useState({ name: '', price: '' });

    const reload = useCallback(async () => {
        const result = await loadTreatments();
        if (result.ok) setRows(result.value);
        else setError(result.error.message);
    }, []);
    useEffect(() => void reload(), [reload]);

    const run = async (call: Promise<{ ok: boolean; error?: { message: string } }>) => {
        setError('');
        const result = await call;
        if (!result.ok) setError(result.error?.message ?? 'Unknown error');
        await reload();
        return result.ok;
    };

    const handleAdd = async () => {
        if (added.name.trim() === '') return;
        if (await run(addTreatments([{ name: added.name.trim(), price: priceOf(added.price) }], clinicId))) {
            setAdded({ name: '', price: '' });
            setDialog('none');
        }
    };

    const handleImport = async (file: File | undefined) => {
        if (!file) return;
        const lines = treatmentLines(await file.text());
        if (lines.length > 0) await run(addTreatments(lines, clinicId));
        setDialog('none');
    };

    const shown = rows.filter((r) => r.name.toLowerCase().includes(query.toLowerCase()));
    return (
        <section className="treatments" aria-labelledby="treatments-title">
            <h2 id="treatments-title">Treatments &amp; Pricing</h2>
            <p className="muted">What you offer and what it costs, used across billing.</p>
            <div className="section-tools">
                <input type="search" aria-label="Search treatments" placeholder="Search treatments..." value={query} onChange={(e) => setQuery(e.target.value)} />
                <button type="button" className="btn" onClick={() => setDialog('import')}>Import</button>
                <button type="button" className="btn btn-primary" onClick={() => setDialog('add')}>Add Treatment</button>
            </div>
            <ErrorBar message={error} onClose={() => setError('')} />
            {shown.length === 0 ? (
                <p className="muted empty">No treatments yet</p>
            ) : (
                <table className="data-table">
                    <thead><tr><th>Name</th><th>Price</th><th>Actions</th></tr></thead>
                    <tbody>
                        {shown.map((r) =>
                            draft?.id === r.id ? (
                                <tr key={r.id}>
                                    <td><input aria-label="Treatment name" value={draft.name} onChange={(e) => setDraft({ ...draft, name: e.target.value })} /></td>
                                    <td><input aria-label="Price" inputMode="decimal" value={draft.price} onChange={(e) => setDraft({ ...draft, price: e.target.value })} /></td>
                                    <td>
                                        <button type="button" className="btn" onClick={() => void run(updateTreatment(r.id, draft.name, priceOf(draft.price))).then(() => setDraft(null))}>Save</button>
                                        <button type="button" className="btn" onClick={() => setDraft(null)}>Cancel</button>
                                    </td>
                                </tr>
                            ) : (
                                <tr key={r.id}>
                                    <td>{r.name}</td>
                                    <td>₹{r.price}</td>
                                    <td>
                                        <button type="button" className="icon-button" aria-label={`Edit ${r.name}`} onClick={() => setDraft({ id: r.id, name: r.name, price: String(r.price) })}>✎</button>
                                        <button type="button" className="icon-button danger" aria-label={`Delete ${r.name}`} onClick={() => void run(deleteTreatment(r.id))}>🗑</button>
                                    </td>
                                </tr>
                            ),
                        )}
                    </tbody>
                </table>
            )}
            {dialog === 'add' && (
                <Modal label="Add Treatment" onDismiss={() => setDialog('none')}>
                    <form className="form" onSubmit={(e) => { e.preventDefault(); void handleAdd(); }}>
                        <h2>Add Treatment</h2>
                        <label className="field">Treatment name<input value={added.name} onChange={(e) => setAdded({ ...added, name: e.target.value })} /></label>
                        <label className="field">₹ Price<input inputMode="decimal" value={added.price} onChange={(e) => setAdded({ ...added, price: e.target.value })} /></label>
                        <div className="dialog-actions"><button type="submit" className="btn btn-primary">Add</button></div>
                    </form>
                </Modal>
            )}
            {dialog === 'import' && (
                <Modal label="Import Treatments" onDismiss={() => setDialog('none')}>
                    <h2>Import Treatments</h2>
                    <label className="drop-zone">
                        <input type="file" accept=".csv" aria-label="Upload a CSV" onChange={(e) => void handleImport(e.target.files?.[0])} />
                        <span>Upload a CSV</span>
                        <span className="muted small">Columns: name, price</span>
                    </label>
                </Modal>
            )}
        </section>
    );
}
