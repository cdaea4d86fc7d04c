// The one modal confirmation dialog of the workspace.
import { useEffect, useState } from 'react';
import { attachConfirmDialog, type ConfirmRequest } from './confirm';
import { Modal } from '../ui/Modal';

/** Mounts the dialog that `confirm` talks to. */
export function ConfirmDialog() {
    const [request, setRequest] = useState<ConfirmRequest | null>(null);
    useEffect(() => {
        attachConfirmDialog(setRequest);
        return () => attachConfirmDialog(null);
    }, []);
    if (!request) return null;
    const danger = request.danger !== false;
    const confirmLabel = request.confirmLabel ?? (danger ? 'Delete' : 'Confirm');
    return (
        <Modal label={request.title ?? 'Confirm'} onDismiss={() => request.answer(false)}>
            <div className={danger ? 'confirm confirm-danger' : 'confirm'}>
                {request.title && <h2>{request.title}</h2>}
                <p>{request.message}</p>
                <div className="dialog-actions">
                    <button type="button" className="btn" onClick={() => request.answer(false)}>
                        {request.cancelLabel ?? 'Cancel'}
                    </button>
                    <button
                        type="button"
                        className={danger ? 'btn btn-danger' : 'btn btn-primary'}
                        onClick={() => request.answer(true)}
                    >
                        {confirmLabel}
                    </button>
                </div>
            </div>
        </Modal>
    );
}
