// Row windowing: only the rows inside the scrolled viewport (plus a margin) are drawn, and which those are.
import { useEffect, useRef, useState } from 'react';

/** The first and last row index to draw for a scroll box of fixed-height rows. */
export function windowRange(scrollTop: number, viewport: number, rowHeight: number, count: number, overscan = 8) {
    const first = Math.max(0, Math.floor(scrollTop / rowHeight) - overscan);
    const last = Math.min(count, Math.ceil((scrollTop + viewport) / rowHeight) + overscan);
    return { first, last };
}

/** Tracks a scroll box and returns the rows to draw. */
export function useWindow(count: number, rowHeight: number) {
    const ref = useRef<HTMLDivElement | null>(null);
    const [box, setBox] = useState({ top: 0, height: 800 });
    useEffect(() => {
        const el = ref.current;
        if (!el) return;
        const update = () => setBox({ top: el.scrollTop, height: el.clientHeight || 800 });
        update();
        el.addEventListener('scroll', update, { passive: true });
        const observer = new ResizeObserver(update);
        observer.observe(el);
        return () => {
            el.removeEventListener('scroll', update);
            observer.disconnect();
        };
    }, []);
    return { ref, ...windowRange(box.top, box.height, rowHeight, count) };
}

/** Tells `onDrawn` the ids of the rows drawn whenever they change. */
export function useDrawnIds(rows: ReadonlyArray<{ id: string }>, first: number, last: number, onDrawn: (ids: string[]) => void) {
    useEffect(() => {
        onDrawn(rows.slice(first, last).map((p) => p.id));
    }, [rows, first, last, onDrawn]);
}
