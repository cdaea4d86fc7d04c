// The master-password check asked before a destructive delete.
import { useState, type FormEvent } from 'react';
import { keepSixDigits } from './rules';
import { verifyMasterPassword } from './masterPassword';
import { Modal } from '../ui/Modal';

/** Props: texts, the settings row's `master_password_set`, and the two outcomes. */
export type MasterPasswordConfirmProps = {
    title: string;
    description: string;
    confirmLabel?: string;
    settings: { master_password_set: boolean | null } | null;
    onCancel: () => void;
    /** Runs after the server accepted the code; the delete then uses the server's short grant. */
    onConfirmed: () => void;
};

/** Confirms with the master password; with none set up, only "Cancel" is offered. */
export function MasterPasswordConfirm(props: MasterPasswordConfirmProps) {
    const [code, setCode] = useState('');
    const [message, setMessage] = useState('');
    const [status, setStatus] = useState<'idle' | 'checking'>('idle');
    const isSet = props.settings?.master_password_set === true;

    const handleCancel = () => {
        setCode('');
        setMessage('');
        props.onCancel();
    };

    const handleSubmit = async (event: FormEvent) => {
        event.preventDefault();
        if (code.length < 6) {
            setMessage('Enter the 6-digit master password.');
            return;
        }
        setStatus('checking');
        const verdict = await verifyMasterPassword(code);
        setStatus('idle');
        if (!verdict.ok || !verdict.value) {
            // A refusal of the check itself (too many attempts) carries the server's own text.
            setMessage(verdict.ok ? 'Incorrect master password.' : verdict.error.message);
            return;
        }
        setCode('');
        props.onConfirmed();
    };

    return (
        <Modal label={props.title}>
            <form onSubmit={handleSubmit} className="form">
                <h2>{props.title}</h2>
                <p className="muted">{props.description}</p>
                {isSet ? (
                    <input
                        type="password"
                        inputMode="numeric"
                        autoFocus
                        aria-label="Master password"
                        value={code}
                        onChange={(e) => {
                            setCode(keepSixDigits(e.target.value));
                            setMessage('');
                        }}
                    />
                ) : (
                    <p className="notice">
                        No master password is set up yet. <a href="/admin/security/activity">Set it up in Control Center</a> to enable this check.
                    </p>
                )}
                {message && <p role="alert" className="form-error">{message}</p>}
                <div className="dialog-actions">
                    <button type="button" className="btn" onClick={handleCancel}>
                        Cancel
                    </button>
                    {isSet && (
                        <button type="submit" className="btn btn-danger" disabled={code.length !== 6 || status === 'checking'}>
                            {status === 'checking' ? 'Checking...' : (props.confirmLabel ?? 'Confirm')}
                        </button>
                    )}
                </div>
            </form>
        </Modal>
    );
}
