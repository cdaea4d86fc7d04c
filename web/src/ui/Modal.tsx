// A centred modal over a dimmed page; a click on the dimmed page dismisses it when allowed.
import type { ReactNode } from 'react';

/** Props: accessible label, optional dismiss handler (absent: cannot be dismissed). */
export type ModalProps = { label: string; onDismiss?: () => void; wide?: boolean; children: ReactNode };

/** The modal frame shared by every dialog. */
export function Modal({ label, onDismiss, wide, children }: ModalProps) {
    return (
        <div
            className="modal-backdrop"
            onMouseDown={(event) => {
                if (event.target === event.currentTarget) onDismiss?.();
            }}
        >
            <div role="dialog" aria-modal="true" aria-label={label} className={wide ? 'modal modal-wide' : 'modal'}>
                {children}
            </div>
        </div>
    );
}
