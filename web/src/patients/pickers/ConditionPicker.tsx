// A grouped checklist over the diagnosis list.
import { useEffect, useState } from 'react';
import { readConditions } from './api';
import { conditionGroups, type Condition } from './rules';

/** Props: the selected names and the toggle callback. */
export type ConditionPickerProps = { selected: readonly string[]; onToggle: (name: string) => void };

/** Search, chips of the selected names and tick boxes by group. */
export function ConditionPicker({ selected, onToggle }: ConditionPickerProps) {
    const [conditions, setConditions] = useState<Condition[] | null>(null);
    const [query, setQuery] = useState('');
    useEffect(() => {
        let live = true;
        void readConditions().then((rows) => live && setConditions(rows));
        return () => {
            live = false;
        };
    }, []);
    const q = query.toLowerCase();
    const shown = (conditions ?? []).filter((c) => c.name.toLowerCase().includes(q) || c.category.toLowerCase().includes(q));
    return (
        <div className="picker condition-picker">
            <input type="search" aria-label="Search conditions" placeholder="Search conditions..." value={query} onChange={(e) => setQuery(e.target.value)} />
            <div className="picker-chips">
                {selected.map((name) => <span key={name} className="chip">{name} <button type="button" className="link" aria-label={`Remove ${name}`} onClick={() => onToggle(name)}>×</button></span>)}
            </div>
            {conditions === null ? (
                <p className="muted">Loading...</p>
            ) : shown.length === 0 ? (
                <p className="muted">No conditions found.</p>
            ) : (
                conditionGroups(shown).map(([group, items]) => (
                    <fieldset key={group}>
                        <legend>{group}</legend>
                        {items.map((c) => (
                            <label key={c.id} className="check" title={c.description}>
                                <input type="checkbox" checked={selected.includes(c.name)} onChange={() => onToggle(c.name)} />
                                {c.name}
                            </label>
                        ))}
                    </fieldset>
                ))
            )}
        </div>
    );
}
