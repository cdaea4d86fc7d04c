// A value that follows another once it has stopped changing for a while.
import { useEffect, useState } from 'react';

/** Search texts wait this long after the last keystroke. */
export const SEARCH_DELAY_MS = 250;

/** `value`, `delayMs` after its last change; each change restarts the wait. */
export function useDebounced<T>(value: T, delayMs = SEARCH_DELAY_MS): T {
    const [settled, setSettled] = useState(value);
    useEffect(() => {
        const timer = setTimeout(() => setSettled(value), delayMs);
        return () => clearTimeout(timer);
    }, [value, delayMs]);
    return settled;
}
