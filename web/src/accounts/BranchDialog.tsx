// The "Add a new branch" dialog.
import { useState, type FormEvent } from 'react';
import { Modal } from '../ui/Modal';
import type { NewBranch } from './api';
import type { Result } from '../lib/result';

/** Props: closing, and creating the branch (an error text is shown in the dialog). */
export type BranchDialogProps = { onClose: () => void; onCreate: (branch: NewBranch) => Promise<Result<string>> };

/** Asks for the new branch's name, address and phone. */
export function BranchDialog({ onClose, onCreate }: BranchDialogProps) {
    const [name, setName] = useState('');
    const [address, setAddress] = useState('');
    const [phone, setPhone] = useState('');
    const [error, setError] = useState('');
    const [status, setStatus] = useState<'idle' | 'saving'>('idle');

    const handleSubmit = async (event: FormEvent) => {
        event.preventDefault();
        if (!name.trim()) return;
        setStatus('saving');
        setError('');
        const result = await onCreate({ name: name.trim(), address: address.trim(), phone: phone.trim() });
        setStatus('idle');
        if (!result.ok) {
            setError(result.error.message);
            return;
        }
        setName('');
        setAddress('');
        setPhone('');
        onClose();
    };

    return (
        <Modal label="Add a new branch" onDismiss={onClose}>
            <form onSubmit={handleSubmit} className="form" noValidate>
                <h2>Add a new branch</h2>
                <label className="field">
                    <span>Branch name</span>
                    <input required placeholder="Smile Dental - Koramangala" value={name} onChange={(e) => setName(e.target.value)} />
                </label>
                <label className="field">
                    <span>Address</span>
                    <input placeholder="Street, area, city" value={address} onChange={(e) => setAddress(e.target.value)} />
                </label>
                <label className="field">
                    <span>Phone (Optional)</span>
                    <input placeholder="10-digit number" value={phone} onChange={(e) => setPhone(e.target.value)} />
                </label>
                <p className="muted small">
                    This branch gets its own patients, appointments, staff and billing to set up — your patient list stays shared across every branch.
                </p>
                {error && <p role="alert" className="form-error">{error}</p>}
                <div className="dialog-actions">
                    <button type="button" className="btn" onClick={onClose}>Cancel</button>
                    <button type="submit" className="btn btn-primary" disabled={status === 'saving'}>Create branch</button>
                </div>
            </form>
        </Modal>
    );
}
