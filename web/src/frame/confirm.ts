// The confirmation service: `confirm` asks the mounted dialog and resolves with the answer.

/** Options of one confirmation. */
export type ConfirmOptions = {
    title?: string;
    /** Red dialog with "Delete" by default; false gives a plain "Confirm". */
    danger?: boolean;
    confirmLabel?: string;
    cancelLabel?: string;
};

/** A pending question as the dialog shows it. */
export type ConfirmRequest = ConfirmOptions & { message: string; answer: (yes: boolean) => void };

let show: ((request: ConfirmRequest | null) => void) | null = null;

/** Registers the mounted dialog; called by ConfirmDialog only. */
export function attachConfirmDialog(handler: ((request: ConfirmRequest | null) => void) | null) {
    show = handler;
}

/** Asks the user; true for the confirm button, false for cancel or a click outside. */
export function confirm(message: string, options: ConfirmOptions = {}): Promise<boolean> {
    return new Promise((resolve) => {
        if (!show) {
            resolve(false);
            return;
        }
        const open = show;
        open({
            ...options,
            message,
            answer: (yes) => {
                open(null);
                resolve(yes);
            },
        });
    });
}
