// "New Doctor" / "Edit Doctor": the doctor's fields, the signature upload and the save.
import { useState, type FormEvent, type ReactNode } from 'react';
import { Modal } from '../../ui/Modal';
import { saveDoctor, uploadSignature, type Doctor } from './api';
import { doctorRecord, signatureProblem, type DoctorFields } from './rules';

/** Props: the doctor to edit (none for a new one), the current clinic, and the outcomes. */
export type DoctorDialogProps = { doctor: Doctor | null; clinicId: string | null; onClose: () => void; onSaved: () => void };

const fieldsFor = (d: Doctor | null): DoctorFields => ({
    name: d?.name ?? '', specialization: d?.specialization ?? '', gender: d?.gender ?? '',
    qualification: d?.qualification ?? '', experience: d?.experience_years?.toString() ?? '',
    registration: d?.registration_number ?? '', phone: d?.phone ?? '', email: d?.email ?? '', bio: d?.bio ?? '',
    signatureUrl: d?.signature_url ?? null, photoUrl: d?.photo_url ?? null,
});

function Field({ label, children }: { label: string; children: ReactNode }) {
    return <label className="field">{label}{children}</label>;
}

/** The dialog. */
export function DoctorDialog({ doctor, clinicId, onClose, onSaved }: DoctorDialogProps) {
    const [f, setF] = useState<DoctorFields>(() => fieldsFor(doctor));
    const [message, setMessage] = useState('');
    const [status, setStatus] = useState<'idle' | 'uploading' | 'saving'>('idle');
    const set = (patch: Partial<DoctorFields>) => setF({ ...f, ...patch });
    const digits = (text: string, max: number) => text.replace(/\D/g, '').slice(0, max);

    const handleFile = async (file: File | undefined) => {
        if (!file) return;
        const problem = signatureProblem(file);
        if (problem) {
            setMessage(problem);
            return;
        }
        setStatus('uploading');
        const result = await uploadSignature(file);
        setStatus('idle');
        if (result.ok) {
            setMessage('');
            setF((now) => ({ ...now, signatureUrl: result.value }));
        } else {
            setMessage(`Upload failed: ${result.error.message}`);
        }
    };

    const handleSubmit = async (event: FormEvent) => {
        event.preventDefault();
        setStatus('saving');
        const result = await saveDoctor(doctor?.id ?? null, doctorRecord(f), clinicId);
        setStatus('idle');
        if (result.ok) onSaved();
        else setMessage(result.error.message);
    };

    const title = doctor ? 'Edit Doctor' : 'New Doctor';
    return (
        <Modal label={title} onDismiss={onClose} wide>
            <form className="form" onSubmit={(e) => void handleSubmit(e)}>
                <h2>{title}</h2>
                <button type="button" className="modal-close" aria-label="Close" onClick={onClose}>×</button>
                <Field label="Full Name"><input required value={f.name} onChange={(e) => set({ name: e.target.value })} /></Field>
                <Field label="Specialization"><input required placeholder="Orthodontics" value={f.specialization} onChange={(e) => set({ specialization: e.target.value })} /></Field>
                <Field label="Gender">
                    <select value={f.gender} onChange={(e) => set({ gender: e.target.value })}>
                        <option value="">Select...</option><option value="male">Male</option><option value="female">Female</option><option value="other">Other</option>
                    </select>
                </Field>
                <Field label="Qualification"><input placeholder="BDS, MDS" value={f.qualification} onChange={(e) => set({ qualification: e.target.value })} /></Field>
                <Field label="Experience (years)"><input inputMode="numeric" value={f.experience} onChange={(e) => set({ experience: digits(e.target.value, 2) })} /></Field>
                <Field label="Registration Number"><input placeholder="State Dental Council Reg. No." value={f.registration} onChange={(e) => set({ registration: e.target.value })} /></Field>
                <Field label="Phone"><input inputMode="numeric" placeholder="Optional" value={f.phone} onChange={(e) => set({ phone: digits(e.target.value, 10) })} /></Field>
                <Field label="Email"><input type="email" placeholder="Optional" value={f.email} onChange={(e) => set({ email: e.target.value })} /></Field>
                <Field label="Bio"><textarea rows={3} placeholder="Brief background, areas of focus, anything worth noting..." value={f.bio} onChange={(e) => set({ bio: e.target.value })} /></Field>
                <div className="field">
                    Signature
                    <span className="muted small">Used to sign prescriptions and invoices this doctor is the treating provider on, instead of the clinic&apos;s default signature.</span>
                    {f.signatureUrl ? (
                        <span className="signature-row">
                            <img className="signature" src={f.signatureUrl} alt="Signature" />
                            <button type="button" className="btn" onClick={() => set({ signatureUrl: null })}>Remove</button>
                        </span>
                    ) : (
                        <label className="drop-zone">
                            <input type="file" accept="image/png,image/jpeg,image/webp" aria-label="Upload signature" onChange={(e) => void handleFile(e.target.files?.[0])} />
                            <span>{status === 'uploading' ? 'Uploading...' : 'Upload signature'}</span>
                            <span className="muted small">PNG, JPEG, or WebP · maximum 6 MB</span>
                        </label>
                    )}
                </div>
                {message && <p role="alert" className="form-error">{message}</p>}
                <div className="dialog-actions">
                    <button type="button" className="btn" onClick={onClose}>Cancel</button>
                    <button type="submit" className="btn btn-primary" disabled={status !== 'idle'}>{doctor ? 'Save Changes' : 'Add Doctor'}</button>
                </div>
            </form>
        </Modal>
    );
}
