// The first-run dialog "Let us get your clinic ready": choose the master password over WhatsApp.
import { useEffect, useRef, useState } from 'react';
import { config } from '../lib/config';
import { prefixedPhone } from '../lib/rules/phone';
import { Modal } from '../ui/Modal';
import { keepSixDigits, maskPhone } from './rules';
import { dismissOnboarding, saveMasterPassword, VERIFIED_FLAG, type SecurityRow } from './masterPassword';
import { addWidgetScript, confirmPhone, initWidget, sendOtp, verifyOtp, widgetLoaded, widgetReady, widgetText } from './otpWidget';

/** Local preferences key set once the set-up checklist was opened automatically. */
export const SETUP_AUTOOPENED_KEY = 'kavinora_setup_autoopened_v1';

type Status = 'idle' | 'sending' | 'setting';

/** Props: the settings row, closing, and what opens after a saved password. */
export type MasterPasswordSetupProps = { row: SecurityRow; onClose: () => void; onSaved: () => void };

/** The set-up dialog; skipping marks onboarding dismissed on the row. */
export function MasterPasswordSetup({ row, onClose, onSaved }: MasterPasswordSetupProps) {
    const [status, setStatus] = useState<Status>('idle');
    const [sent, setSent] = useState(false);
    const [code, setCode] = useState('');
    const [password, setPassword] = useState('');
    const [again, setAgain] = useState('');
    const [message, setMessage] = useState('');
    const requestId = useRef('');
    const phone = row.phone || row.recovery_phone || '';
    const masked = maskPhone(phone);

    useEffect(() => {
        void addWidgetScript(config().otpScriptUrl, 'msg91-otp-script');
    }, []);

    const handleSend = async () => {
        if (status === 'sending') return;
        if (!widgetLoaded()) {
            setMessage('Verification is still loading. Please wait a moment and try again.');
            return;
        }
        if (!phone) {
            setMessage('No phone number on file for this clinic.');
            return;
        }
        setStatus('sending');
        setMessage('');
        initWidget(
            (data) => (requestId.current = widgetText(data)),
            () => setMessage('Could not send code. Please try again.'),
        );
        await new Promise((resolve) => window.setTimeout(resolve, 300));
        if (!widgetReady()) {
            setStatus('idle');
            setMessage('Verification is still loading. Please try again in a moment.');
            return;
        }
        const result = await sendOtp(prefixedPhone(phone));
        setStatus('idle');
        if (!result.ok) {
            setMessage('Could not send code. Please check the number and try again.');
            return;
        }
        requestId.current = result.value;
        setSent(true);
    };

    const handleSet = async () => {
        if (code.length !== 6) return setMessage('Enter the 6-digit code sent to WhatsApp.');
        if (!/^\d{6}$/.test(password)) return setMessage('Master password must be exactly 6 digits.');
        if (password !== again) return setMessage('Passwords do not match.');
        setStatus('setting');
        setMessage('');
        const verified = await verifyOtp(code, requestId.current);
        const confirmed = verified.ok ? await confirmPhone(verified.value, 'master_password') : verified;
        if (!verified.ok || !confirmed.ok) {
            setStatus('idle');
            return setMessage('Incorrect or expired code.');
        }
        const saved = await saveMasterPassword(password, verified.value);
        setStatus('idle');
        if (!saved.ok) return setMessage(saved.error.message);
        window.localStorage.setItem(SETUP_AUTOOPENED_KEY, '1');
        window.sessionStorage.setItem(VERIFIED_FLAG, '1');
        onSaved();
    };

    const handleSkip = () => {
        void dismissOnboarding(row.id);
        onClose();
    };

    return (
        <Modal label="Let us get your clinic ready" wide>
            <div className="setup">
                <button type="button" className="modal-close" aria-label="Close" onClick={handleSkip}>×</button>
                <h2>Let us get your clinic ready</h2>
                <p className="muted">Three quick things. You can skip any of them and come back later.</p>
                <ol className="steps">
                    <li className="done">✓ Clinic details</li>
                    <li className="current"><span>2</span> Security</li>
                    <li className="done">✓ Treatments</li>
                </ol>
                <h3>Set your master password</h3>
                <p className="muted">
                    Six digits, asked for before deleting a patient, a paid bill, or a payment already recorded. Until you pick your own it stays on {config().defaultMasterPassword}, which every clinic knows.
                </p>
                {!sent ? (
                    <>
                        <p>We will send a code on WhatsApp to {masked} to confirm it is you.</p>
                        <button type="button" className="btn btn-primary" onClick={handleSend} disabled={status === 'sending'}>
                            {status === 'sending' ? 'Sending...' : 'Send me the code'}
                        </button>
                    </>
                ) : (
                    <div className="form">
                        <p>Code sent to {masked}</p>
                        <input aria-label="Code" placeholder="6-digit code" value={code} onChange={(e) => setCode(e.target.value.trim().slice(0, 6))} />
                        <label className="field">
                            <span>New master password</span>
                            <input type="password" inputMode="numeric" value={password} onChange={(e) => setPassword(keepSixDigits(e.target.value))} />
                        </label>
                        <label className="field">
                            <span>Type it again</span>
                            <input type="password" inputMode="numeric" value={again} onChange={(e) => setAgain(keepSixDigits(e.target.value))} />
                        </label>
                        <button type="button" className="link" onClick={handleSend}>Send the code again</button>
                    </div>
                )}
                {message && <p role="alert" className="form-error">{message}</p>}
                <div className="dialog-actions">
                    <button type="button" className="btn" onClick={handleSkip}>Skip</button>
                    <button type="button" className="btn btn-primary" disabled={!sent || status === 'setting'} onClick={handleSet}>
                        {status === 'setting' ? 'Setting...' : 'Set password →'}
                    </button>
                </div>
                <button type="button" className="link" onClick={handleSkip}>I will do all of this later</button>
                <p className="muted small">Anything you skip stays in Control Center, under the setup ring.</p>
            </div>
        </Modal>
    );
}
