// The toast stack: a small store that any code can push to and the stack component reads.

/** One toast; ids count up from 1 per page load. */
export type Toast = { id: number; message: string; type: string; startedAt: number };

/** How long a toast stays, in milliseconds. */
export const TOAST_MS = 3500;

type Listener = (toasts: readonly Toast[]) => void;

let toasts: readonly Toast[] = [];
let nextId = 1;
const listeners = new Set<Listener>();

const publish = (next: readonly Toast[]) => {
    toasts = next;
    listeners.forEach((listener) => listener(toasts));
};

/** Removes a toast at once (its close button). */
export function dismissToast(id: number): void {
    publish(toasts.filter((t) => t.id !== id));
}

/** Shows a toast for 3500 ms; type "success" unless given ("error" for failures). */
export function showToast(message: string, type = 'success'): void {
    const toast = { id: nextId, message, type, startedAt: Date.now() };
    nextId += 1;
    publish([...toasts, toast]);
    setTimeout(() => dismissToast(toast.id), TOAST_MS);
}

/** Subscribes to the stack; returns the unsubscribe function. */
export function subscribeToasts(listener: Listener): () => void {
    listeners.add(listener);
    listener(toasts);
    return () => {
        listeners.delete(listener);
    };
}
