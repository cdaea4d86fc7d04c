// Loads the registry's patients (root clinic) and which of them have an appointment on the chosen day.
import { useCallback, useEffect, useRef, useState } from 'react';
import { showToast } from '../../frame/toasts';
import { loadDayPatients, loadPatientPage, loadPatients } from './api';
import type { ListedPatient, PatientVisits } from './rules';

/** Rows fetched ahead of the whole list when nothing is shown yet: a screenful and some more. */
export const FIRST_PAGE = 60;

/** The list as loaded so far. */
export type RegistryData = {
    /** Every patient, newest first; only the newest `FIRST_PAGE` while `complete` is false. */
    patients: ListedPatient[];
    /** The clinic's patient count, known before the whole list is in. */
    total: number;
    /** Whether `patients` is the whole list (or its load has failed). */
    complete: boolean;
    /** The latest visits of the first page's patients, which came with it. */
    firstVisits: readonly PatientVisits[];
};

const empty: RegistryData = { patients: [], total: 0, complete: false, firstVisits: [] };

type DayPatients = { key: string; ids: ReadonlySet<string> };

const dayFailed = (message: string): ReadonlySet<string> => {
    showToast(`Could not load appointments: ${message}`, 'error');
    return new Set();
};

/**
 * The loaded list, the chosen day's patients and a reload. A first load draws the newest
 * patients from a small page, then asks for the whole list; a reload keeps the shown list until
 * the new one is in. `onDay` is null while the day's appointments are loading.
 */
export function useRegistryData(clinicId: string | null, rootClinicId: string | null, day: string) {
    const [data, setData] = useState<RegistryData>(empty);
    const [loads, setLoads] = useState(0);
    const [onDay, setOnDay] = useState<DayPatients | null>(null);
    const run = useRef(0);
    const everyone = useRef<Promise<ListedPatient[]>>(Promise.resolve([]));
    const dayRef = useRef(day);
    dayRef.current = day;
    const requested = useRef('');

    const loadDay = useCallback(async (clinic: string, chosen: string, isCurrent: () => boolean) => {
        requested.current = `${clinic}|${chosen}`;
        const found = await loadDayPatients(clinic, chosen);
        // An answer for a day no longer chosen is dropped.
        if (!isCurrent() || chosen !== dayRef.current) return;
        setOnDay({ key: `${clinic}|${chosen}`, ids: found.ok ? found.value : dayFailed(found.error.message) });
    }, []);

    const load = useCallback(
        async (fresh: boolean) => {
            if (!rootClinicId || !clinicId) return;
            const mine = (run.current += 1);
            const current = () => run.current === mine;
            let settle: (list: ListedPatient[] | Promise<ListedPatient[]>) => void = () => undefined;
            everyone.current = new Promise((resolve) => {
                settle = resolve;
            });
            const dayLoad = loadDay(clinicId, dayRef.current, current);
            if (fresh) {
                setData(empty);
                // The first page and the day's patients go first, so the whole list's heavier
                // read does not hold up the top of the list.
                const page = await loadPatientPage(rootClinicId, clinicId, FIRST_PAGE);
                // A later load took over: whoever waits for this one's list gets that one's.
                if (!current()) return settle(everyone.current);
                if (page.ok) setData({ patients: page.value.rows, total: page.value.total, complete: false, firstVisits: page.value.visits });
                await dayLoad;
            } else setLoads((n) => n + 1);
            const p = await loadPatients(rootClinicId);
            settle(p.ok ? p.value : []);
            if (!current()) return;
            if (p.ok) setData((d) => ({ ...d, patients: p.value, total: p.value.length, complete: true }));
            else {
                setData((d) => ({ ...d, complete: true }));
                showToast(`Could not load patients: ${p.error.message}`, 'error');
            }
        },
        [clinicId, rootClinicId, loadDay],
    );

    useEffect(() => {
        void load(true);
    }, [load]);

    // A newly chosen day needs only its own appointments; loads and reloads fetch theirs.
    const dayKey = `${clinicId}|${day}`;
    useEffect(() => {
        if (!clinicId || requested.current === dayKey) return;
        let live = true;
        void loadDay(clinicId, day, () => live);
        return () => {
            live = false;
        };
    }, [clinicId, day, dayKey, loadDay]);

    const reload = useCallback(() => load(false), [load]);
    /** The whole list, once its load has finished. */
    const whole = useCallback(() => everyone.current, []);
    return { ...data, onDay: onDay?.key === dayKey ? onDay.ids : null, loads, reload, whole };
}
