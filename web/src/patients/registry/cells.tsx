// What each registry column shows for one patient.
import type { ReactNode } from 'react';
import { patientPicture } from '../../lib/rules/pictures';
import type { ColumnKey } from './columns';
import { registeredOf, relativeAge, type ListedPatient } from './rules';

/** What a row's cells need besides the patient. */
export type CellContext = {
    patientId: string;
    /** The latest visit stamp; undefined when there is none, null while not yet known. */
    lastVisit: string | null | undefined;
    nowMs: number;
    onEdit: () => void;
    onDelete: () => void;
};

const visitFormat = new Intl.DateTimeFormat('en-IN', {
    day: '2-digit', month: 'short', year: 'numeric', hour: '2-digit', minute: '2-digit', hour12: true,
});
const dayFormat = new Intl.DateTimeFormat('en-IN', { day: '2-digit', month: 'short', year: 'numeric' });

/** "15 Jan 2024, 10:30 am" in the "en-IN" long form. */
export function visitText(stamp: string): string {
    const when = new Date(stamp);
    return Number.isNaN(when.getTime()) ? '—' : visitFormat.format(when);
}

const dash = (text: string | null | undefined): string => (text && text.trim() ? text : '—');

const capitalised = (text: string): string => text.charAt(0).toUpperCase() + text.slice(1).toLowerCase();

/** The patient's picture or initial. */
export function PatientAvatar({ patient }: { patient: ListedPatient }) {
    const picture = patientPicture(patient);
    return picture.kind === 'image' ? (
        <img className="avatar" src={picture.src} alt="" width={32} height={32} />
    ) : (
        <span className="avatar" aria-hidden="true">{picture.letter}</span>
    );
}

function registeredCell(p: ListedPatient, nowMs: number): ReactNode {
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
    return Number.isNaN(ms) ? '—' : dayFormat.format(new Date(ms));
}

/** The content of one cell. */
export function cellFor(key: ColumnKey, p: ListedPatient, ctx: CellContext): ReactNode {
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
        case 'lastVisit': return ctx.lastVisit === null ? '' : ctx.lastVisit ? visitText(ctx.lastVisit) : 'No visits yet';
        case 'actions':
            return (
                <span className="row-actions" onClick={(e) => e.stopPropagation()}>
                    <button type="button" className="icon-button" aria-label="Edit patient" title="Edit patient" onClick={ctx.onEdit}>✎</button>
                    <button type="button" className="icon-button danger" aria-label="Delete patient" title="Delete patient" onClick={ctx.onDelete}>🗑</button>
                </span>
            );
    }
}
