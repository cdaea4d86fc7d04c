// "Choose columns": tick the columns to show; the always-on column cannot be hidden.
import { useState } from 'react';
import { Modal } from '../../ui/Modal';
import { alwaysOn, columnInfo, columnKeys, defaultColumns, type ColumnKey } from './columns';

/** Props: the current set and the two outcomes. */
export type ColumnChooserProps = { chosen: readonly ColumnKey[]; onApply: (keys: ColumnKey[]) => void; onCancel: () => void };

/** The dialog with the 13 columns, the counter, "Reset to default", "Cancel" and "Apply". */
export function ColumnChooser({ chosen, onApply, onCancel }: ColumnChooserProps) {
    const [pending, setPending] = useState<ColumnKey[]>([...chosen]);
    const toggle = (key: ColumnKey) =>
        setPending(pending.includes(key) ? pending.filter((k) => k !== key) : columnKeys.filter((k) => k === key || pending.includes(k)));
    return (
        <Modal label="Choose columns" onDismiss={onCancel}>
            <h2>Choose columns</h2>
            <p className="muted">Show, hide, and reset the layout</p>
            <ul className="column-list">
                {columnKeys.map((key) => (
                    <li key={key}>
                        <label className="check">
                            <input type="checkbox" checked={key === alwaysOn || pending.includes(key)} disabled={key === alwaysOn} onChange={() => toggle(key)} />
                            {columnInfo[key].label}
                        </label>
                        {key === alwaysOn && <span className="chip">Always On</span>}
                    </li>
                ))}
            </ul>
            <p className="muted small">{pending.length} of {columnKeys.length} showing</p>
            <div className="dialog-actions">
                <button type="button" className="link" onClick={() => setPending(defaultColumns())}>Reset to default</button>
                <button type="button" className="btn" onClick={onCancel}>Cancel</button>
                <button type="button" className="btn btn-primary" onClick={() => onApply(pending)}>Apply</button>
            </div>
        </Modal>
    );
}
