// The wide registry list: resizable header cells over windowed rows.
import type { PointerEvent as ReactPointerEvent } from 'react';
import { columnInfo, MIN_WIDTH, type ColumnKey } from './columns';
import { cellFor, type CellContext } from './cells';
import type { ListedPatient } from './rules';
import { useDrawnIds, useWindow } from './useWindow';

const ROW_HEIGHT = 56;

/** Props: the rows, visible columns and widths, and what each row's cells need. */
export type PatientTableProps = {
    rows: readonly ListedPatient[];
    columns: readonly ColumnKey[];
    widths: Record<ColumnKey, number>;
    onResize: (key: ColumnKey, width: number) => void;
    context: (p: ListedPatient) => CellContext;
    onOpen: (p: ListedPatient) => void;
    /** Whether more rows are still loading. */
    busy: boolean;
    /** Told the ids of the rows drawn. */
    onDrawn: (ids: string[]) => void;
};

/** The list as a table whose rows are drawn only while in view. */
export function PatientTable({ rows, columns, widths, onResize, context, onOpen, busy, onDrawn }: PatientTableProps) {
    const { ref, first, last } = useWindow(rows.length, ROW_HEIGHT);
    useDrawnIds(rows, first, last, onDrawn);
    const template = columns.map((k) => `${widths[k]}px`).join(' ');
    const total = columns.reduce((sum, k) => sum + widths[k], 0);

    const startResize = (key: ColumnKey, event: ReactPointerEvent) => {
        event.preventDefault();
        const startX = event.clientX;
        const startWidth = widths[key];
        const move = (e: PointerEvent) => onResize(key, Math.max(MIN_WIDTH, startWidth + e.clientX - startX));
        const up = () => {
            window.removeEventListener('pointermove', move);
            window.removeEventListener('pointerup', up);
        };
        window.addEventListener('pointermove', move);
        window.addEventListener('pointerup', up);
    };

    return (
        <div className="patient-table" role="table" aria-label="Patients" aria-rowcount={rows.length + 1} aria-busy={busy} ref={ref}>
            <div className="pt-head" role="row" style={{ gridTemplateColumns: template, width: total }}>
                {columns.map((key) => (
                    <div key={key} role="columnheader" className="pt-cell" data-column={key}>
                        {columnInfo[key].label}
                        <span className="pt-resize" aria-hidden="true" onPointerDown={(e) => startResize(key, e)} />
                    </div>
                ))}
            </div>
            <div style={{ height: rows.length * ROW_HEIGHT, position: 'relative', width: total }}>
                {rows.slice(first, last).map((p, i) => {
                    const ctx = context(p);
                    return (
                        <div
                            key={p.id}
                            role="row"
                            className="pt-row"
                            aria-rowindex={first + i + 2}
                            style={{ gridTemplateColumns: template, top: (first + i) * ROW_HEIGHT, height: ROW_HEIGHT }}
                            onClick={() => onOpen(p)}
                        >
                            {columns.map((key) => (
                                <div key={key} role="cell" className="pt-cell">
                                    {cellFor(key, p, ctx)}
                                </div>
                            ))}
                        </div>
                    );
                })}
            </div>
        </div>
    );
}
