// One practice master list in the Control Center: search, add, edit and delete its items.
import { useCallback, useEffect, useState } from 'react';
import { confirm } from '../../frame/confirm';
import { ErrorBar } from '../../ui/ErrorBar';
import { useClinic } from '../ClinicContext';
import { columnMapOf, deleteItem, loadItems, saveItem, type ItemInput } from './api';
import { MasterItemDialog } from './MasterItemDialog';
import { groupByCategory, type Item } from './rules';
import '../doctors/doctors.css';

/** Props: the list's label and table. */
export type MasterListSectionProps = { label: string; table: string };

type Editing = { item: Item | null } | null;

/** The section; diagnosis items show grouped by category. */
export function MasterListSection({ label, table }: MasterListSectionProps) {
    const { clinicId } = useClinic();
    const [items, setItems] = useState<Item[]>([]);
    const [status, setStatus] = useState<'loading' | 'ready'>('loading');
    const [error, setError] = useState('');
    const [query, setQuery] = useState('');
    const [editing, setEditing] = useState<Editing>(null);
    const isDiagnosis = table === 'diagnosis_list';

    const reload = useCallback(async () => {
        setStatus('loading');
        const result = await loadItems(table);
        if (result.ok) setItems(result.value);
        else setError(result.error.message);
        setStatus('ready');
    }, [table]);
    useEffect(() => void reload(), [reload]);

    const handleSave = async (input: ItemInput): Promise<boolean> => {
        const result = await saveItem(table, input, editing?.item?.id ?? null, clinicId);
        if (!result.ok) {
            setError(result.error.message);
            return false;
        }
        await reload();
        setEditing(null);
        return true;
    };

    const handleDelete = async (item: Item) => {
        if (!(await confirm('Delete this item? This cannot be undone.', { danger: true }))) return;
        const result = await deleteItem(table, item.id);
        if (result.ok) setItems((now) => now.filter((i) => i.id !== item.id));
        else setError(result.error.message);
    };

    const shown = items.filter((i) => i.name.toLowerCase().includes(query.toLowerCase()));
    const actions = (item: Item) => (
        <>
            <button type="button" className="icon-button" aria-label={`Edit ${item.name}`} onClick={() => setEditing({ item })}>✎</button>
            <button type="button" className="icon-button danger" aria-label={`Delete ${item.name}`} onClick={() => void handleDelete(item)}>🗑</button>
        </>
    );
    const map = columnMapOf(table);
    return (
        <section className="master-list" aria-labelledby="master-list-title">
            <div className="doctors-head">
                <div>
                    <h2 id="master-list-title">{label}</h2>
                    <p className="muted small">Synced with <code>{table}</code> — new entries here appear automatically as autocomplete suggestions in Case Papers.</p>
                </div>
                <button type="button" className="btn btn-primary" onClick={() => setEditing({ item: null })}>Add New</button>
            </div>
            <ErrorBar message={error} onClose={() => setError('')} />
            <div className="section-tools">
                <input type="search" aria-label={`Search ${label}`} placeholder={`Search ${label}...`} value={query} onChange={(e) => setQuery(e.target.value)} />
            </div>
            {status === 'loading' && <span className="spinner" aria-label="Loading" />}
            {shown.length === 0 && status === 'ready' ? (
                <p className="muted empty">No items found. Click &quot;Add New&quot; to create one.</p>
            ) : isDiagnosis ? (
                groupByCategory(shown, 'Uncategorized').map(([heading, group]) => (
                    <div key={heading} className="diagnosis-group">
                        <h3>{heading}</h3>
                        <ul>{group.map((item) => <li key={item.id} className="hover-actions">{item.name} <span>{actions(item)}</span></li>)}</ul>
                    </div>
                ))
            ) : (
                shown.length > 0 && (
                    <table className="data-table">
                        <thead><tr><th>Name</th><th>Description</th><th>Actions</th></tr></thead>
                        <tbody>
                            {shown.map((item) => (
                                <tr key={item.id}><td>{item.name}</td><td>{item.description || '—'}</td><td>{actions(item)}</td></tr>
                            ))}
                        </tbody>
                    </table>
                )
            )}
            {editing && (
                <MasterItemDialog
                    label={label}
                    initial={editing.item && { name: editing.item.name, description: editing.item.description, category: editing.item.category }}
                    withCategory={isDiagnosis}
                    withDescription={!(map?.name && map.description === null)}
                    categories={[...new Set(items.map((i) => i.category.trim()).filter(Boolean))]}
                    onSave={handleSave}
                    onClose={() => setEditing(null)}
                />
            )}
        </section>
    );
}
