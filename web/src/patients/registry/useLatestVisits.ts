// The latest visit of the patients the list draws, fetched for the drawn rows as they come into view.
import { useCallback, useEffect, useRef, useState } from 'react';
import { showToast } from '../../frame/toasts';
import { loadLatestVisits } from './api';
import { lastVisits, type PatientVisits } from './rules';

/** Scrolling settles this long before the rows in view are asked for. */
const SETTLE_MS = 60;

/** Patients asked for in one request, so that the address stays short. */
const BATCH = 100;

/** Latest visit stamps by patient id: a stamp, or undefined for a known patient without visits. */
export type KnownVisits = ReadonlyMap<string, string | undefined>;

/** `known` with what `visits` tells about each of `ids`. */
function learn(known: KnownVisits, ids: readonly string[], visits: readonly PatientVisits[]): KnownVisits {
    const latest = lastVisits(visits);
    const next = new Map(known);
    for (const id of ids) next.set(id, latest.get(id));
    return next;
}

/**
 * The latest visits known for the list: those that came with the first page, then those of every
 * row drawn. A reload (`loads` changes) asks again for rows as they are drawn, showing the
 * earlier answers until then; another clinic starts from nothing.
 */
export function useLatestVisits(
    rootClinicId: string | null,
    clinicId: string | null,
    drawn: readonly string[],
    firstVisits: readonly PatientVisits[],
    loads: number,
): KnownVisits {
    const [known, setKnown] = useState<KnownVisits>(new Map());
    const era = `${rootClinicId}|${clinicId}|${loads}`;
    const eraRef = useRef(era);
    eraRef.current = era;
    // The ids asked for since the last reload.
    const asked = useRef({ era: '', ids: new Set<string>() });
    const askedNow = useCallback(() => {
        if (asked.current.era !== eraRef.current) asked.current = { era: eraRef.current, ids: new Set() };
        return asked.current;
    }, []);

    useEffect(() => {
        setKnown(new Map());
    }, [clinicId, rootClinicId]);

    useEffect(() => {
        const ids = firstVisits.map((v) => v.id);
        for (const id of ids) askedNow().ids.add(id);
        if (ids.length > 0) setKnown((k) => learn(k, ids, firstVisits));
    }, [firstVisits, askedNow]);

    const drawnKey = drawn.join(',');
    useEffect(() => {
        if (!rootClinicId || !clinicId) return;
        const mine = askedNow();
        const missing = drawn.filter((id) => !mine.ids.has(id));
        if (missing.length === 0) return;
        const timer = setTimeout(() => {
            for (const id of missing) mine.ids.add(id);
            for (let at = 0; at < missing.length; at += BATCH) {
                const ids = missing.slice(at, at + BATCH);
                void loadLatestVisits(rootClinicId, clinicId, ids).then((result) => {
                    if (asked.current !== mine) return;
                    if (result.ok) {
                        setKnown((k) => learn(k, ids, result.value));
                        return;
                    }
                    for (const id of ids) mine.ids.delete(id);
                    showToast(`Could not load appointments: ${result.error.message}`, 'error');
                });
            }
        }, SETTLE_MS);
        return () => clearTimeout(timer);
        // `drawnKey` stands for `drawn`, a new array on every drawing.
        // eslint-disable-next-line react-hooks/exhaustive-deps
    }, [drawnKey, era, askedNow, clinicId, rootClinicId]);

    return known;
}
