// The create and edit dialog of a patient, with its checks and schema-tolerant writes.
import { useState, type FormEvent, type ReactNode } from 'react';
import { Modal } from '../../ui/Modal';
import { createPatient, updatePatient } from './api';
import { emptyForm, formFor, formProblem, isoDay, patientRecord, phoneInput, type PatientFormState } from './form';
import type { Patient } from './rules';

/** What a save did: the patient's id and name, and whether the user asked for another. */
export type SavedPatient = { id: string; name: string; created: boolean; another: boolean };

/** Props: the patient to edit (none to create), the root clinic id, and the two outcomes. */
export type PatientFormProps = {
    patient: Patient | null;
    rootClinicId: string | null;
    onSaved: (saved: SavedPatient) => void;
    onClose: () => void;
};

function Field(props: { label: string; hint?: string; children: ReactNode }) {
    return (
        <label className="field">
            {props.label}
            {props.children}
            {props.hint && <span className="muted small">{props.hint}</span>}
        </label>
    );
}

/** "Create Patient" or "Edit Patient". */
export function PatientForm({ patient, rootClinicId, onSaved, onClose }: PatientFormProps) {
    const creating = patient === null;
    const [form, setForm] = useState<PatientFormState>(() => (patient ? formFor(patient) : emptyForm(new Date())));
    const [message, setMessage] = useState('');
    const [status, setStatus] = useState<'idle' | 'saving'>('idle');
    const set = (patch: Partial<PatientFormState>) => setForm({ ...form, ...patch });

    const save = async (another: boolean) => {
        const today = new Date();
        const problem = formProblem(form, creating, rootClinicId !== null, today);
        if (problem) {
            setMessage(problem);
            return;
        }
        setMessage('');
        setStatus('saving');
        const record = patientRecord(form, today);
        const result = patient
            ? await updatePatient(patient.id, record)
            : await createPatient(record, rootClinicId as string);
        setStatus('idle');
        if (!result.ok) {
            setMessage(result.error.message);
            return;
        }
        const id = patient ? patient.id : (result.value as string);
        onSaved({ id, name: record.name as string, created: creating, another });
        if (another) setForm(emptyForm(today));
    };

    const handleSubmit = (event: FormEvent) => {
        event.preventDefault();
        void save(false);
    };

    return (
        <Modal label={creating ? 'Create Patient' : 'Edit Patient'} onDismiss={onClose} wide>
            <form className="form patient-form" onSubmit={handleSubmit} noValidate>
                <h2>{creating ? 'Create Patient' : 'Edit Patient'}</h2>
                <button type="button" className="modal-close" aria-label="Close" onClick={onClose}>×</button>
                <Field label="Full Name">
                    <input value={form.name} placeholder="Enter patient name" onChange={(e) => set({ name: e.target.value })} />
                </Field>
                <Field label="Phone Number">
                    <input value={form.phone} inputMode="numeric" placeholder="Enter 10 digit number" onChange={(e) => set({ phone: phoneInput(e.target.value) })} />
                </Field>
                <label className="check">
                    <input type="checkbox" checked={form.useDob} onChange={(e) => set({ useDob: e.target.checked })} />
                    Use date of birth
                </label>
                {form.useDob ? (
                    <Field label="Date of birth">
                        <input type="date" value={form.dob} max={isoDay(new Date())} onChange={(e) => set({ dob: e.target.value })} />
                    </Field>
                ) : (
                    <Field label="Age">
                        <input type="number" value={form.age} onChange={(e) => set({ age: e.target.value.slice(0, 3) })} />
                    </Field>
                )}
                <Field label="Gender">
                    <select value={form.gender} onChange={(e) => set({ gender: e.target.value })}>
                        <option value="">Select...</option>
                        <option value="male">Male</option>
                        <option value="female">Female</option>
                        <option value="other">Other</option>
                    </select>
                </Field>
                <Field label="Address">
                    <input value={form.address} placeholder="Village, town or area" onChange={(e) => set({ address: e.target.value })} />
                </Field>
                <Field label="Date of Registration" hint="Defaults to today. Change it if this patient first came in earlier.">
                    <input type="date" value={form.registered} onChange={(e) => set({ registered: e.target.value })} />
                </Field>
                <Field label="Treatment Type" hint="Not sure yet? Leave it and we record General.">
                    <input value={form.treatment} placeholder="General" onChange={(e) => set({ treatment: e.target.value })} />
                </Field>
                <Field label="Allergies">
                    <input value={form.allergies} placeholder="e.g. Penicillin, Latex" onChange={(e) => set({ allergies: e.target.value })} />
                </Field>
                <Field label="Medical History">
                    <input value={form.medicalHistory} placeholder="e.g. Diabetics, Hypertension" onChange={(e) => set({ medicalHistory: e.target.value })} />
                </Field>
                <Field label="Notes">
                    <textarea rows={3} value={form.notes} placeholder="Anything else worth noting about this patient" onChange={(e) => set({ notes: e.target.value })} />
                </Field>
                {message && <p role="alert" className="form-error">{message}</p>}
                <div className="dialog-actions">
                    {creating && (
                        <button type="button" className="btn" disabled={status === 'saving'} onClick={() => void save(true)}>
                            Save &amp; add another
                        </button>
                    )}
                    <button type="submit" className="btn btn-primary" disabled={status === 'saving'}>
                        {creating ? 'Create Patient' : 'Save Changes'}
                    </button>
                </div>
            </form>
        </Modal>
    );
}
