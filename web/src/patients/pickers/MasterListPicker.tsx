// Picks examination entries from a master list, growing the list with every new entry.
import { useState } from 'react';
import { growList, searchList } from './api';
import { hasValue } from './rules';
import { useSearchAfterPause } from './useSearchAfterPause';

/** Props: label, table, the values and their change callback, an optional placeholder. */
export type MasterListPickerProps = { label: string; table: string; values: readonly string[]; onChange: (values: string[]) => void; placeholder?: string };

/** Chips of the values and a field with suggestions. */
export function MasterListPicker({ label, table, values, onChange, placeholder }: MasterListPickerProps) {
    const [text, setText] = useState('');
    const [focused, setFocused] = useState(false);
    const { results, searching } = useSearchAfterPause(text, (t) => searchList(table, t));
    const trimmed = text.trim();

    const add = (raw: string) => {
        const value = raw.trim();
        if (value === '' || hasValue(values, value)) return;
        onChange([...values, value]);
        setText('');
        void growList(table, value);
    };

    return (
        <div className="picker">
            <span className="picker-label">{label}</span>
            <div className="picker-chips">
                {values.map((v) => (
                    <span key={v} className="chip">{v} <button type="button" className="link" aria-label={`Remove ${v}`} onClick={() => onChange(values.filter((x) => x !== v))}>×</button></span>
                ))}
            </div>
            <input
                aria-label={label} value={text} placeholder={placeholder ?? `e.g. ${label}`}
                onChange={(e) => setText(e.target.value)} onFocus={() => setFocused(true)}
                onBlur={() => setTimeout(() => setFocused(false), 150)}
                onKeyDown={(e) => { if (e.key === 'Enter' && trimmed) { e.preventDefault(); add(text); } }}
            />
            {focused && trimmed && (
                <ul className="popover picker-list" role="listbox">
                    {!results.some((r) => r.name.toLowerCase() === trimmed.toLowerCase()) && (
                        <li role="option" aria-selected="false" onMouseDown={() => add(text)}>Add “{trimmed}” <span className="muted small">Save to master list</span></li>
                    )}
                    {searching && <li className="muted">Searching...</li>}
                    {results.map((r) => <li key={r.id} role="option" aria-selected="false" onMouseDown={() => add(r.name)}>{r.name} <span className="muted small">Enter</span></li>)}
                </ul>
            )}
        </div>
    );
}
