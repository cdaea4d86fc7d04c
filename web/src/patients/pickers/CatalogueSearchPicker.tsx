// Picks one diagnosis or procedure from a catalogue, with its price from the price list.
import { useEffect, useState } from 'react';
import { readCatalogue } from './api';
import { catalogueMatches, type CatalogueMatch } from './rules';
import { useSearchAfterPause } from './useSearchAfterPause';

/** Props: label, table, the value, the selection callback, placeholder and whether prices show. */
export type CatalogueSearchPickerProps = {
    label: string;
    table: string;
    value: string;
    onSelect: (name: string, price: number | null) => void;
    placeholder?: string;
    showPrices?: boolean;
};

const search = async (table: string, text: string): Promise<CatalogueMatch[]> => {
    const { rows, columns } = await readCatalogue(table);
    return catalogueMatches(rows, columns, text);
};

/** A field with catalogue suggestions; a label ending in "*" shows the star in red. */
export function CatalogueSearchPicker({ label, table, value, onSelect, placeholder, showPrices = true }: CatalogueSearchPickerProps) {
    const [text, setText] = useState(value);
    const [focused, setFocused] = useState(false);
    useEffect(() => setText(value), [value]);
    const { results, searching } = useSearchAfterPause(text, (t) => search(table, t));
    const trimmed = text.trim();
    const starred = label.endsWith('*');

    const handleBlur = () =>
        setTimeout(() => {
            setFocused(false);
            if (trimmed !== value) onSelect(trimmed, null);
        }, 150);

    return (
        <label className="picker field">
            <span>{starred ? label.slice(0, -1) : label}{starred && <span className="danger">*</span>}</span>
            <input value={text} placeholder={placeholder} onChange={(e) => setText(e.target.value)} onFocus={() => setFocused(true)} onBlur={handleBlur} />
            {focused && trimmed && (
                <ul className="popover picker-list" role="listbox">
                    {searching && <li className="muted">Searching...</li>}
                    {!searching && results.length === 0 && <li role="option" aria-selected="false" onMouseDown={() => onSelect(trimmed, null)}>Use “{trimmed}”</li>}
                    {results.map((r) => (
                        <li key={r.id} role="option" aria-selected="false" onMouseDown={() => { setText(r.name); onSelect(r.name, r.price); }}>
                            {r.name} {showPrices && r.price !== null && <span className="muted">₹{r.price}</span>}
                        </li>
                    ))}
                </ul>
            )}
        </label>
    );
}
