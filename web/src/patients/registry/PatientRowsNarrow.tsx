// The narrow-screen list: one compact row per patient with a small menu.
import { useState } from 'react';
import { PatientAvatar, visitText, type CellContext } from './cells';
import { registeredOf, type ListedPatient } from './rules';
import { useDrawnIds, useWindow } from './useWindow';

const ROW_HEIGHT = 64;

/** Props: the rows, what each needs, opening a profile, and whether more rows are loading. */
export type PatientRowsNarrowProps = {
    rows: readonly ListedPatient[];
    context: (p: ListedPatient) => CellContext;
    onOpen: (p: ListedPatient) => void;
    /** Whether more rows are still loading. */
    busy: boolean;
    /** Told the ids of the rows drawn. */
    onDrawn: (ids: string[]) => void;
};

/** Rows of avatar, name, phone, last visit or registration, the Patient ID and a menu. */
export function PatientRowsNarrow({ rows, context, onOpen, busy, onDrawn }: PatientRowsNarrowProps) {
    const { ref, first, last } = useWindow(rows.length, ROW_HEIGHT);
    useDrawnIds(rows, first, last, onDrawn);
    const [menuFor, setMenuFor] = useState<string | null>(null);
    return (
        <div className="patient-narrow" role="list" aria-label="Patients" aria-busy={busy} ref={ref}>
            <div style={{ height: rows.length * ROW_HEIGHT, position: 'relative' }}>
                {rows.slice(first, last).map((p, i) => {
                    const ctx = context(p);
                    const registered = registeredOf(p);
                    return (
                        <div key={p.id} role="listitem" className="pn-row" style={{ top: (first + i) * ROW_HEIGHT, height: ROW_HEIGHT }} onClick={() => onOpen(p)}>
                            <PatientAvatar patient={p} />
                            <span className="stack pn-main">
                                <strong>{p.name}</strong>
                                <span className="muted small">{p.phone}</span>
                                <span className="muted small">
                                    {ctx.lastVisit === null ? '' : ctx.lastVisit ? `Last visit ${visitText(ctx.lastVisit)}` : registered ? `Registered ${visitText(registered)}` : ''}
                                </span>
                            </span>
                            <span className="pn-id">#{ctx.patientId}</span>
                            <span className="pn-menu" onClick={(e) => e.stopPropagation()}>
                                <button type="button" className="icon-button" aria-label={`Actions for ${p.name}`} onClick={() => setMenuFor(menuFor === p.id ? null : p.id)}>⋮</button>
                                {menuFor === p.id && (
                                    <span className="popover pn-popover" role="menu">
                                        <button type="button" role="menuitem" onClick={() => { setMenuFor(null); ctx.onEdit(); }}>Edit</button>
                                        <a role="menuitem" href={`tel:${p.phone ?? ''}`}>Call</a>
                                        <button type="button" role="menuitem" className="danger" onClick={() => { setMenuFor(null); ctx.onDelete(); }}>Delete</button>
                                    </span>
                                )}
                            </span>
                        </div>
                    );
                })}
            </div>
        </div>
    );
}
