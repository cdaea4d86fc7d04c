// The Doctors page: the current clinic's doctors with add, edit and delete.
import { useCallback, useEffect, useState } from 'react';
import { confirm } from '../../frame/confirm';
import { showToast } from '../../frame/toasts';
import { doctorPicture } from '../../lib/rules/pictures';
import { useClinic } from '../ClinicContext';
import { deleteDoctor, loadDoctors, type Doctor } from './api';
import { DoctorDialog } from './DoctorDialog';
import { doctorCode } from './rules';
import './doctors.css';

function DoctorAvatar({ doctor }: { doctor: Doctor }) {
    const picture = doctorPicture(doctor);
    return picture.kind === 'image' ? <img className="avatar" src={picture.src} alt="" width={36} height={36} /> : <span className="avatar">{picture.letter}</span>;
}

const joined = (parts: Array<string | null | undefined | false>): string => parts.filter(Boolean).join(' · ') || '—';

/** The page. */
export function DoctorsPage() {
    const { clinicId } = useClinic();
    const [doctors, setDoctors] = useState<Doctor[]>([]);
    const [status, setStatus] = useState<'loading' | 'ready'>('loading');
    const [editing, setEditing] = useState<Doctor | 'new' | null>(null);

    const reload = useCallback(async () => {
        if (!clinicId) return;
        setStatus('loading');
        const result = await loadDoctors(clinicId);
        if (result.ok) setDoctors(result.value);
        else showToast(`Could not load doctors: ${result.error.message}`, 'error');
        setStatus('ready');
    }, [clinicId]);
    useEffect(() => void reload(), [reload]);

    const handleDelete = async (doctor: Doctor) => {
        if (!(await confirm(`Delete doctor "${doctor.name}"?`, { danger: true }))) return;
        const result = await deleteDoctor(doctor.id);
        if (!result.ok) showToast(`Could not delete doctor: ${result.error.message}`, 'error');
        void reload();
    };

    return (
        <section className="page doctors" aria-labelledby="doctors-title">
            <header className="doctors-head">
                <div>
                    <h1 id="doctors-title" className="page-title">Doctors</h1>
                    <p className="muted">{doctors.length} doctors on staff</p>
                </div>
                <button type="button" className="icon-button" aria-label="Refresh" onClick={() => void reload()}>⟳</button>
                <button type="button" className="btn btn-primary" onClick={() => setEditing('new')}>New Doctor</button>
            </header>
            {status === 'loading' && doctors.length === 0 ? (
                <p className="muted">Loading...</p>
            ) : doctors.length === 0 ? (
                <div className="empty">
                    <strong>No doctors added yet</strong>
                    <p className="muted">Add anyone whose name and signature can appear on a prescription — including a visiting or consulting doctor with no login of their own.</p>
                </div>
            ) : (
                <table className="data-table">
                    <thead>
                        <tr><th>Doctor ID</th><th>Doctor</th><th>Qualification / Experience</th><th>Contact</th><th>Signature</th><th>Actions</th></tr>
                    </thead>
                    <tbody>
                        {doctors.map((d, i) => (
                            <tr key={d.id}>
                                <td>{doctorCode(i)}</td>
                                <td>
                                    <span className="doctor-cell">
                                        <DoctorAvatar doctor={d} />
                                        <span className="stack"><strong>{d.name}</strong><span className="muted small">{d.specialization || '—'}</span></span>
                                    </span>
                                </td>
                                <td>{joined([d.qualification, d.experience_years !== null && `${d.experience_years} yrs exp.`])}</td>
                                <td>{joined([d.phone, d.email])}</td>
                                <td>{d.signature_url ? <img className="signature" src={d.signature_url} alt={`Signature of ${d.name}`} /> : <span className="muted"> No signature</span>}</td>
                                <td>
                                    <button type="button" className="icon-button" aria-label="Edit doctor" title="Edit doctor" onClick={() => setEditing(d)}>✎</button>
                                    <button type="button" className="icon-button danger" aria-label="Delete doctor" title="Delete doctor" onClick={() => void handleDelete(d)}>🗑</button>
                                </td>
                            </tr>
                        ))}
                    </tbody>
                </table>
            )}
            {editing && (
                <DoctorDialog
                    doctor={editing === 'new' ? null : editing}
                    clinicId={clinicId}
                    onClose={() => setEditing(null)}
                    onSaved={() => { setEditing(null); void reload(); }}
                />
            )}
        </section>
    );
}
