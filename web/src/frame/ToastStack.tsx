// The toast stack at the top right, each toast with its mark and shrinking bar.
import { useEffect, useState } from 'react';
import { dismissToast, subscribeToasts, TOAST_MS, type Toast } from './toasts';

/** Draws the current toasts. */
export function ToastStack() {
    const [items, setItems] = useState<readonly Toast[]>([]);
    useEffect(() => subscribeToasts(setItems), []);
    return (
        <div className="toast-stack" aria-live="polite">
            {items.map((toast) => {
                const success = toast.type === 'success';
                return (
                    <div key={toast.id} role="status" className={`toast ${success ? 'toast-success' : 'toast-error'}`}>
                        <span className="toast-mark" aria-hidden="true">{success ? '✓' : '!'}</span>
                        <span className="toast-text">{toast.message}</span>
                        <button type="button" className="toast-close" aria-label="Close" onClick={() => dismissToast(toast.id)}>
                            ×
                        </button>
                        <span className="toast-bar" style={{ animationDuration: `${TOAST_MS}ms` }} />
                    </div>
                );
            })}
        </div>
    );
}
