import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { dismissToast, showToast, subscribeToasts, type Toast } from './toasts';

describe('toast stack', () => {
    let seen: readonly Toast[] = [];
    let stop: () => void = () => undefined;
    beforeEach(() => {
        vi.useFakeTimers();
        stop = subscribeToasts((toasts) => (seen = toasts));
    });
    afterEach(() => {
        stop();
        vi.useRealTimers();
    });

    it('removes each toast 3.5 s after its own start, in counting ids, success by default', () => {
        showToast('Saved');
        vi.advanceTimersByTime(1000);
        showToast('Could not save patient: offline', 'error');
        const [first, second] = seen;
        expect(second!.id).toBe(first!.id + 1);
        expect(seen.map((t) => t.type)).toEqual(['success', 'error']);
        vi.advanceTimersByTime(2499);
        expect(seen).toHaveLength(2);
        vi.advanceTimersByTime(1);
        expect(seen.map((t) => t.message)).toEqual(['Could not save patient: offline']);
        vi.advanceTimersByTime(1000);
        expect(seen).toHaveLength(0);
    });

    it('closes a toast at once from its close button', () => {
        showToast('Saved');
        dismissToast(seen[0]!.id);
        expect(seen).toHaveLength(0);
    });
});
