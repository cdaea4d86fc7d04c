// The Filters popup of "All Patients": edits a pending copy that "Apply" makes current.
import { useState } from 'react';
import { noFilters, presetLabels, type Filters, type Preset } from './rules';

/** Props: the applied filters, the choices from the loaded list, and the two outcomes. */
export type FiltersPopoverProps = {
    applied: Filters;
    genders: readonly string[];
    treatments: readonly string[];
    onApply: (filters: Filters) => void;
    onCancel: () => void;
};

const capitalised = (text: string): string => text.charAt(0).toUpperCase() + text.slice(1);

/** Registered presets, gender and treatment, with "Clear all", "Cancel" and "Apply". */
export function FiltersPopover({ applied, genders, treatments, onApply, onCancel }: FiltersPopoverProps) {
    const [pending, setPending] = useState<Filters>(applied);
    const set = (patch: Partial<Filters>) => setPending({ ...pending, ...patch });
    return (
        <div className="popover filters-popover" role="dialog" aria-label="Filters">
            <fieldset className="filter-group">
                <legend>Registered</legend>
                <div className="preset-list">
                    {presetLabels.map(([key, label]) => (
                        <button
                            key={key}
                            type="button"
                            className={pending.preset === key ? 'chip chip-on' : 'chip chip-off'}
                            aria-pressed={pending.preset === key}
                            onClick={() => set({ preset: pending.preset === key ? '' : (key as Preset) })}
                        >
                            {label}
                        </button>
                    ))}
                </div>
                {pending.preset === 'custom' && (
                    <div className="range">
                        <label className="field">From<input type="date" value={pending.from} onChange={(e) => set({ from: e.target.value })} /></label>
                        <label className="field">To<input type="date" value={pending.to} onChange={(e) => set({ to: e.target.value })} /></label>
                    </div>
                )}
            </fieldset>
            <label className="field">
                Gender
                <select value={pending.gender} onChange={(e) => set({ gender: e.target.value })}>
                    <option value="">All</option>
                    {genders.map((g) => <option key={g} value={g}>{capitalised(g)}</option>)}
                </select>
            </label>
            <label className="field">
                Treatment
                <select value={pending.treatment} onChange={(e) => set({ treatment: e.target.value })}>
                    <option value="">All</option>
                    {treatments.map((t) => <option key={t} value={t}>{t}</option>)}
                </select>
            </label>
            <div className="dialog-actions">
                <button type="button" className="link" onClick={() => setPending(noFilters)}>Clear all</button>
                <button type="button" className="btn" onClick={onCancel}>Cancel</button>
                <button type="button" className="btn btn-primary" onClick={() => onApply(pending)}>Apply</button>
            </div>
        </div>
    );
}
