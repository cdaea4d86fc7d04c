// What each registry column shows for one patient.
import type { ReactNode } from 'react';
import { patientPicture } from '../../lib/rules/pictures';
import type { ColumnKey } from './columns';
import { registeredOf, relativeAge, type Patient } from './rules';

/** What a row's cells need besides the patient. */
export type CellContext = {
    patientId: string;
    lastVisit: string | undefined;
    nowMs: number;
    onEdit: () => void;
    onDelete: () => void;
};

/** "15 Jan 2024, 10:30 am" in the "en-IN" long form. */
export const visitText = (stamp: string): string =>
    new Date(stamp).toLocaleString('en-IN', {
        day: '2-digit', month: 'short', year: 'numeric', hour: '2-digit', minute: '2-digit', hour12: true,
    });

const dash = (text: string | null | undefined): string => (text && text.trim() ? text : '—');

const capitalised = (text: string): string => text.charAt(0).toUpperCase() + text.slice(1).toLowerCase();

/** The patient's picture or initial. */
export function PatientAvatar({ patient }: { patient: Patient }) {
    const picture = patientPicture(patient);
    return picture.kind === 'image' ? (
        <img className="avatar" src={picture.src} alt="" width={32} height={32} />
    ) : (
        <span className="avatar" aria-hidden="true">{picture.letter}</span>
    );
}

function registeredCell(p: Patient, nowMs: number): ReactNode {
    const when = registeredOf(p);
    const ms = Date.parse(when ?? '');
    if (Number.isNaN(ms)) return '—';
    return (
        <span className="stack">
            <span>{relativeAge(ms, nowMs)}</span>
            <span className="muted small">{visitText(when as string)}</span>
        </span>
    );
}

function dobCell(dob: string | null): string {
    if (!dob) return '—';
    const ms = Date.parse(dob);
    return Number.isNaN(ms) ? '—' : new Date(ms).toLocaleDateString('en-IN', { day: '2-digit', month: 'short', year: 'numeric' });
}

/** The content of one cell. */
export function cellFor(key: ColumnKey, p: Patient, ctx: CellContext): ReactNode {
    switch (key) {
        case 'patientId':
            return ctx.patientId;
        case 'details':
            return (
                <span className="patient-details">
                    <PatientAvatar patient={p} />
                    <span className="stack">
                        <strong>{p.name}</strong>
                        <span className="muted small">{p.address?.split(',')[0]?.trim() || 'No address on file'}</span>
                    </span>
                </span>
            );
        case 'contact':
            return p.phone ?? '';
        case 'genderAge':
            return (
                <span>
                    {p.gender ? <span className="chip">{capitalised(p.gender)}</span> : '—'}
                    {p.age !== null && p.age !== undefined && <span> {p.age}y</span>}
                </span>
            );
        case 'treatment': return dash(p.treatment);
        case 'address': return dash(p.address);
        case 'dob': return dobCell(p.date_of_birth);
        case 'bloodGroup': return dash(p.blood_group);
        case 'allergies': return dash(p.allergies);
        case 'referredBy': return dash(p.referred_by);
        case 'registered': return registeredCell(p, ctx.nowMs);
        case 'lastVisit': return ctx.lastVisit ? visitText(ctx.lastVisit) : 'No visits yet';
        case 'actions':
            return (
                <span className="row-actions" onClick={(e) => e.stopPropagation()}>
                    <button type="button" className="icon-button" aria-label="Edit patient" title="Edit patient" onClick={ctx.onEdit}>✎</button>
                    <button type="button" className="icon-button danger" aria-label="Delete patient" title="Delete patient" onClick={ctx.onDelete}>🗑</button>
                </span>
            );
    }
}
