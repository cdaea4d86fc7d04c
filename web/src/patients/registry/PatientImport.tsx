// "Add Patients": import from a CSV file with a preview, or rows typed into a small table.
import { useState } from 'react';
import { showToast } from '../../frame/toasts';
import { Modal } from '../../ui/Modal';
import { readImport, templateCsv, type ImportRow } from './csv';
import { downloadCsv } from './download';
import { runImport, type FailedRow } from './importRun';
import { blankRow, ManualImportTable, manualImportRows, type ManualRow } from './ManualImportTable';

/** Props: the root clinic id, the end of a finished import, and closing. */
export type PatientImportProps = { rootClinicId: string | null; onDone: () => void; onClose: () => void };

type Mode = 'choose' | 'csv' | 'manual';
type Run = { status: 'idle' } | { status: 'running'; done: number; total: number } | { status: 'failed'; failed: FailedRow[] };

/** The import dialog. */
export function PatientImport({ rootClinicId, onDone, onClose }: PatientImportProps) {
    const [mode, setMode] = useState<Mode>('choose');
    const [preview, setPreview] = useState<ImportRow[] | null>(null);
    const [fileMessage, setFileMessage] = useState('');
    const [manual, setManual] = useState<ManualRow[]>(() => [blankRow(), blankRow(), blankRow()]);
    const [run, setRun] = useState<Run>({ status: 'idle' });

    const handleFile = async (file: File | undefined) => {
        if (!file) return;
        const read = readImport(await file.text());
        setPreview(read.ok ? read.rows : null);
        setFileMessage(read.ok ? '' : read.message);
    };

    const start = async (rows: readonly ImportRow[], none: string) => {
        const ready = rows.filter((r) => r.ready);
        if (ready.length === 0 || !rootClinicId) {
            showToast(none, 'error');
            return;
        }
        setRun({ status: 'running', done: 0, total: ready.length });
        const result = await runImport(ready, rootClinicId, (done) => setRun({ status: 'running', done, total: ready.length }));
        showToast(
            result.failed.length === 0
                ? `Imported ${result.imported} patients successfully.`
                : `Imported ${result.imported} patients, ${result.failed.length} failed.`,
            result.failed.length === 0 ? 'success' : 'error',
        );
        if (result.failed.length === 0) onDone();
        else setRun({ status: 'failed', failed: result.failed });
    };

    const ready = (preview ?? []).filter((r) => r.ready).length;
    const running = run.status === 'running';
    return (
        <Modal label="Add Patients" onDismiss={running ? undefined : onClose} wide>
            <h2>Add Patients</h2>
            <p className="muted">Import from a spreadsheet or add manually</p>
            {!running && <button type="button" className="modal-close" aria-label="Close" onClick={run.status === 'failed' ? onDone : onClose}>×</button>}
            {mode === 'choose' && (
                <div className="import-choice">
                    <button type="button" className="btn" onClick={() => setMode('csv')}>
                        <span className="stack"><strong>Import from CSV</strong><span className="muted small">Bulk-add many patients from a spreadsheet.</span></span>
                    </button>
                    <button type="button" className="btn" onClick={() => setMode('manual')}>
                        <span className="stack"><strong>Enter manually in a table</strong><span className="muted small">Type several patients row by row, then import them all together.</span></span>
                    </button>
                </div>
            )}
            {mode === 'csv' && !preview && (
                <div className="form">
                    <ol className="small">
                        <li>Download the template.</li>
                        <li>Fill in one patient per row.</li>
                        <li>Upload the file and check the preview.</li>
                    </ol>
                    <button type="button" className="btn" onClick={() => downloadCsv('patients_import_template.csv', templateCsv())}>Download template</button>
                    <label className="drop-zone">
                        <input type="file" accept=".csv" aria-label="CSV file" onChange={(e) => void handleFile(e.target.files?.[0])} />
                        <span>Click to choose a CSV file, or drag it here</span>
                        <span className="muted small">.csv files only</span>
                    </label>
                    {fileMessage && <p role="alert" className="form-error">{fileMessage}</p>}
                </div>
            )}
            {mode === 'csv' && preview && <ImportPreview rows={preview} ready={ready} />}
            {mode === 'manual' && <ManualImportTable rows={manual} onChange={setManual} />}
            {run.status === 'running' && (
                <p role="status" className="import-progress">
                    <progress max={run.total} value={run.done} /> {run.done} of {run.total}
                </p>
            )}
            {run.status === 'failed' && (
                <ul role="alert" className="form-error import-failures">
                    {run.failed.map((f) => <li key={f.index}>Row {f.index} ({f.name}): {f.message}</li>)}
                </ul>
            )}
            {mode !== 'choose' && run.status !== 'failed' && (
                <div className="dialog-actions">
                    <button type="button" className="btn" disabled={running} onClick={() => { setMode('choose'); setPreview(null); setFileMessage(''); }}>Back</button>
                    {mode === 'csv' && preview && <button type="button" className="btn" disabled={running} onClick={() => setPreview(null)}>Choose another file</button>}
                    {mode === 'csv' && preview && (
                        <button type="button" className="btn btn-primary" disabled={running} onClick={() => void start(preview, 'No valid rows to import.')}>
                            {running ? 'Importing...' : `Import ${ready} patients`}
                        </button>
                    )}
                    {mode === 'manual' && (
                        <button type="button" className="btn btn-primary" disabled={running} onClick={() => void start(manualImportRows(manual), 'Add at least one patient with a name and valid phone number.')}>
                            {running ? 'Importing...' : `Import ${manualImportRows(manual).filter((r) => r.ready).length} patients`}
                        </button>
                    )}
                </div>
            )}
        </Modal>
    );
}

function ImportPreview({ rows, ready }: { rows: readonly ImportRow[]; ready: number }) {
    return (
        <div className="import-preview">
            <p><strong>{ready} ready to import</strong></p>
            <p className="muted small">Rows without a name or a valid 10-digit phone number are skipped.</p>
            <div className="preview-scroll">
                <table className="import-table">
                    <thead><tr><th>Name</th><th>Gender</th><th>Age</th><th>Phone</th><th>Treatment</th><th>Registered</th><th>Status</th></tr></thead>
                    <tbody>
                        {rows.slice(0, 500).map((r, i) => (
                            <tr key={i}>
                                <td>{r.name}</td><td>{r.gender}</td><td>{r.age}</td><td>{r.phone}</td><td>{r.treatment}</td><td>{r.registered}</td>
                                <td>{r.ready ? 'Ready' : 'Skipped'}</td>
                            </tr>
                        ))}
                    </tbody>
                </table>
            </div>
        </div>
    );
}
