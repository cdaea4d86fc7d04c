// "Add New {label}" / "Edit {label}": name, the diagnosis category, and an optional description.
import { useState, type FormEvent } from 'react';
import { Modal } from '../../ui/Modal';
import type { ItemInput } from './api';

/** Props: texts, the item being edited, the category suggestions and the outcomes. */
export type MasterItemDialogProps = {
    label: string;
    initial: ItemInput | null;
    withCategory: boolean;
    withDescription: boolean;
    categories: readonly string[];
    onSave: (input: ItemInput) => Promise<boolean>;
    onClose: () => void;
};

/** The dialog. */
export function MasterItemDialog(props: MasterItemDialogProps) {
    const [input, setInput] = useState<ItemInput>(props.initial ?? { name: '', description: '', category: '' });
    const [status, setStatus] = useState<'idle' | 'saving'>('idle');
    const title = props.initial ? `Edit ${props.label}` : `Add New ${props.label}`;

    const handleSubmit = async (event: FormEvent) => {
        event.preventDefault();
        if (input.name.trim() === '') return;
        setStatus('saving');
        const saved = await props.onSave(input);
        setStatus('idle');
        if (saved) setInput({ name: '', description: '', category: '' });
    };

    return (
        <Modal label={title} onDismiss={props.onClose}>
            <form className="form" onSubmit={(e) => void handleSubmit(e)}>
                <h2>{title}</h2>
                <label className="field">Name<input required placeholder="Enter name" value={input.name} onChange={(e) => setInput({ ...input, name: e.target.value })} /></label>
                {props.withCategory && (
                    <label className="field">
                        Category
                        <input list="diagnosis-categories" placeholder="e.g. Bacterial & Infectious" value={input.category} onChange={(e) => setInput({ ...input, category: e.target.value })} />
                        <datalist id="diagnosis-categories">{props.categories.map((c) => <option key={c} value={c} />)}</datalist>
                        <span className="muted small">Groups this item under a heading in the tooth panel&apos;s Conditions list.</span>
                    </label>
                )}
                {props.withDescription && (
                    <label className="field">
                        Description (Optional)
                        <textarea rows={3} placeholder="Enter details..." value={input.description} onChange={(e) => setInput({ ...input, description: e.target.value })} />
                    </label>
                )}
                <div className="dialog-actions">
                    <button type="button" className="btn" onClick={props.onClose}>Cancel</button>
                    <button type="submit" className="btn btn-primary" disabled={status === 'saving'}>
                        {status === 'saving' ? <span className="spinner" aria-label="Saving" /> : props.initial ? 'Save Changes' : 'Add Item'}
                    </button>
                </div>
            </form>
        </Modal>
    );
}
