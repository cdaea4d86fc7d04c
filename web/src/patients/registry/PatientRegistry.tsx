// The Patients page for non-doctor roles: tabs, day, search, filters, columns, dialogs.
import { lazy, Suspense, useEffect, useMemo, useState } from 'react';
import { useClinic } from '../../accounts/ClinicContext';
import { MasterPasswordConfirm } from '../../accounts/MasterPasswordConfirm';
import { readSecurityRow, type SecurityRow } from '../../accounts/masterPassword';
import { confirm } from '../../frame/confirm';
import { useNavigation } from '../../frame/NavigationProvider';
import { showToast } from '../../frame/toasts';
import { useMediaQuery } from '../../ui/useMediaQuery';
import { deletePatient, loadPatient } from './api';
import { COLUMNS_KEY, defaultWidths, parseColumns, visibleInOrder, type ColumnKey } from './columns';
import { ColumnChooser } from './ColumnChooser';
import { exportCsv } from './csv';
import { downloadCsv } from './download';
import { isoDay } from './form';
import { PatientForm, type SavedPatient } from './PatientForm';
import { PatientRowsNarrow } from './PatientRowsNarrow';
import { PatientTable } from './PatientTable';
import { RegistryToolbar } from './RegistryToolbar';
import { noFilters, patientIds, searchKeys, selectRows, type Filters, type ListedPatient, type Patient, type View } from './rules';
import { useDebounced } from './useDebounced';
import { useLatestVisits } from './useLatestVisits';
import { useRegistryData } from './useRegistryData';
import './registry.css';

const PatientImport = lazy(() => import('./PatientImport').then((m) => ({ default: m.PatientImport })));

type Dialog =
    | { kind: 'none' }
    | { kind: 'form'; patient: Patient | null }
    | { kind: 'delete'; patient: ListedPatient; settings: SecurityRow | null }
    | { kind: 'columns' }
    | { kind: 'import' };

/** The registry page. */
export function PatientRegistry() {
    const nav = useNavigation();
    const { clinicId, rootClinicId } = useClinic();
    const wide = useMediaQuery('(min-width: 768px)');
    const [tab, setTab] = useState<View['tab']>('today');
    const [day, setDay] = useState(() => isoDay(new Date()));
    const data = useRegistryData(clinicId, rootClinicId, day);
    const { patients, onDay, reload } = data;
    const [drawn, setDrawn] = useState<string[]>([]);
    const latest = useLatestVisits(rootClinicId, clinicId, drawn, data.firstVisits, data.loads);
    const [typed, setTyped] = useState('');
    const query = useDebounced(typed);
    const [filters, setFilters] = useState<Filters>(noFilters);
    const [columns, setColumns] = useState<ColumnKey[]>(() => parseColumns(window.localStorage.getItem(COLUMNS_KEY)));
    const [widths, setWidths] = useState(defaultWidths);
    const [dialog, setDialog] = useState<Dialog>({ kind: 'none' });

    useEffect(() => {
        if (nav.takeRequest('newItem') === 'patients') setDialog({ kind: 'form', patient: null });
        const visitFor = nav.takeRequest('startVisit');
        if (visitFor) nav.openPatient(visitFor);
        // The one-shot requests are read once, when the page opens.
        // eslint-disable-next-line react-hooks/exhaustive-deps
    }, []);

    const ids = useMemo(() => patientIds(patients), [patients]);
    const keys = useMemo(() => searchKeys(patients), [patients]);
    const view: View = { tab, day, query, filters };
    const rows = useMemo(
        () => selectRows(patients, keys, onDay, { tab, day, query, filters }, new Date()),
        [patients, keys, onDay, tab, day, query, filters],
    );
    const nowMs = Date.now();
    const context = (p: ListedPatient) => ({
        patientId: ids.get(p.id) ?? '',
        lastVisit: latest.has(p.id) ? latest.get(p.id) : null,
        nowMs,
        onEdit: () => void askEdit(p),
        onDelete: () => void askDelete(p),
    });
    // Until the day's patients and the whole list are in, an empty selection is not yet "none found".
    const loading = (tab === 'today' && onDay === null) || (rows.length === 0 && !data.complete);

    const askEdit = async (listed: ListedPatient) => {
        const full = await loadPatient(listed.id);
        if (full.ok) setDialog({ kind: 'form', patient: full.value });
        else showToast(`Could not load patients: ${full.error.message}`, 'error');
    };

    const askDelete = async (patient: ListedPatient) => {
        setDialog({ kind: 'delete', patient, settings: await readSecurityRow() });
    };

    const handleDeleteConfirmed = async (patient: ListedPatient) => {
        const result = await deletePatient(patient.id);
        setDialog({ kind: 'none' });
        if (!result.ok) {
            showToast(`Could not delete patient: ${result.error.message}`, 'error');
            return;
        }
        if (nav.patientId === patient.id) nav.openPatient(null);
        showToast('Patient deleted.');
        void reload();
    };

    const handleSaved = async (saved: SavedPatient) => {
        void reload();
        if (saved.another) {
            showToast('Patient added. Add the next one.');
            return;
        }
        setDialog({ kind: 'none' });
        showToast(saved.created ? 'Patient registered successfully.' : 'Patient details updated successfully.');
        if (!saved.created) return;
        const start = await confirm(`Start a case paper for ${saved.name} now?`, {
            title: 'Patient created 🎉', danger: false, confirmLabel: 'Yes, create', cancelLabel: 'Not now',
        });
        if (start) nav.startVisit(saved.id);
    };

    const handleExport = async () => {
        // A first load may still be drawing from its first page: export from the whole list.
        const whole = data.complete ? patients : await data.whole();
        const selected = selectRows(whole, searchKeys(whole), onDay, view, new Date());
        downloadCsv(`patients_export_${isoDay(new Date())}.csv`, exportCsv(selected, patientIds(whole)));
        showToast('Patients exported successfully.');
    };

    const handleColumns = (keys: ColumnKey[]) => {
        window.localStorage.setItem(COLUMNS_KEY, JSON.stringify(keys));
        setColumns(keys);
        setDialog({ kind: 'none' });
    };

    return (
        <section className="page registry" aria-labelledby="registry-title">
            <RegistryToolbar
                wide={wide} total={data.total} tab={tab} onTab={setTab} day={day} onDay={setDay}
                typed={typed} onType={setTyped} filters={filters} onFilters={setFilters} patients={patients}
                onRefresh={() => void reload()} onCreate={() => setDialog({ kind: 'form', patient: null })}
                onExport={() => void handleExport()} onImport={() => setDialog({ kind: 'import' })} onColumns={() => setDialog({ kind: 'columns' })}
            />
            {loading ? (
                <p className="muted empty">Loading...</p>
            ) : rows.length === 0 ? (
                <div className="empty">
                    <strong>No patients found</strong>
                    <p className="muted">Add your first patient, or adjust your search to find someone.</p>
                </div>
            ) : wide ? (
                <PatientTable
                    rows={rows} columns={visibleInOrder(columns)} widths={widths} context={context} busy={!data.complete} onDrawn={setDrawn}
                    onResize={(key, width) => setWidths((w) => ({ ...w, [key]: width }))}
                    onOpen={(p) => nav.openPatient(p.id)}
                />
            ) : (
                <PatientRowsNarrow rows={rows} context={context} busy={!data.complete} onDrawn={setDrawn} onOpen={(p) => nav.openPatient(p.id)} />
            )}
            {!wide && <button type="button" className="btn btn-primary btn-block" onClick={() => setDialog({ kind: 'form', patient: null })}>Add Patient</button>}
            {dialog.kind === 'form' && (
                <PatientForm patient={dialog.patient} rootClinicId={rootClinicId} onSaved={(s) => void handleSaved(s)} onClose={() => setDialog({ kind: 'none' })} />
            )}
            {dialog.kind === 'delete' && (
                <MasterPasswordConfirm
                    title="Delete this patient?"
                    description={`${dialog.patient.name} and everything on their file goes with them: case papers, x-rays, prescriptions, bills and any payments already recorded. This cannot be undone.`}
                    confirmLabel="Delete patient"
                    settings={dialog.settings}
                    onCancel={() => setDialog({ kind: 'none' })}
                    onConfirmed={() => void handleDeleteConfirmed(dialog.patient)}
                />
            )}
            {dialog.kind === 'columns' && <ColumnChooser chosen={columns} onApply={handleColumns} onCancel={() => setDialog({ kind: 'none' })} />}
            {dialog.kind === 'import' && (
                <Suspense fallback={null}>
                    <PatientImport rootClinicId={rootClinicId} onDone={() => { setDialog({ kind: 'none' }); void reload(); }} onClose={() => setDialog({ kind: 'none' })} />
                </Suspense>
            )}
        </section>
    );
}
