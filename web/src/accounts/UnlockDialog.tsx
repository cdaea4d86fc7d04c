// The dashboard's full-screen unlock: the six-digit master password once per browser session.
import { useState, type FormEvent } from 'react';
import { keepSixDigits } from './rules';
import { verifyMasterPassword, VERIFIED_FLAG } from './masterPassword';
import { Modal } from '../ui/Modal';

/** Asks for the master password; calls `onUnlocked` after a right code. */
export function UnlockDialog({ onUnlocked }: { onUnlocked: () => void }) {
    const [code, setCode] = useState('');
    const [message, setMessage] = useState('');
    const [status, setStatus] = useState<'idle' | 'checking'>('idle');

    const handleSubmit = async (event: FormEvent) => {
        event.preventDefault();
        if (!/^\d{6}$/.test(code)) {
            setMessage('Enter your 6-digit master password.');
            return;
        }
        setStatus('checking');
        const verdict = await verifyMasterPassword(code);
        setStatus('idle');
        if (!verdict.ok || !verdict.value) {
            // A refusal of the check itself (too many attempts) carries the server's own text.
            setMessage(verdict.ok ? 'Incorrect password.' : verdict.error.message);
            setCode('');
            return;
        }
        window.sessionStorage.setItem(VERIFIED_FLAG, '1');
        onUnlocked();
    };

    return (
        <div className="unlock-screen">
            <Modal label="Enter master password">
                <form onSubmit={handleSubmit} className="form">
                    <h2>Enter master password</h2>
                    <p className="muted">Confirm it's you to continue to the dashboard.</p>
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
                    {message && <p role="alert" className="form-error">{message}</p>}
                    <button type="submit" className="btn btn-primary btn-block" disabled={code.length !== 6 || status === 'checking'}>
                        {status === 'checking' ? 'Checking...' : 'Unlock'}
                    </button>
                </form>
            </Modal>
        </div>
    );
}
