// Closes a pop-over when the pointer goes down outside its element.
import { useEffect, type RefObject } from 'react';

/** Calls `onOutside` for a pointer press outside `ref` while `active`. */
export function useClickOutside(ref: RefObject<HTMLElement | null>, active: boolean, onOutside: () => void) {
    useEffect(() => {
        if (!active) return undefined;
        const handleDown = (event: MouseEvent) => {
            if (ref.current && !ref.current.contains(event.target as Node)) onOutside();
        };
        document.addEventListener('mousedown', handleDown);
        return () => document.removeEventListener('mousedown', handleDown);
    }, [ref, active, onOutside]);
}
