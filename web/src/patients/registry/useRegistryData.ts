// Loads the registry's patients (root clinic) and appointments (current branch) when asked.
import { useCallback, useEffect, useState } from 'react';
import { showToast } from '../../frame/toasts';
import { loadPatients, loadVisits } from './api';
import type { Patient, VisitRow } from './rules';

/** The loaded lists, whether a load is running, and a reload. */
export function useRegistryData(clinicId: string | null, rootClinicId: string | null) {
    const [patients, setPatients] = useState<Patient[]>([]);
    const [visits, setVisits] = useState<VisitRow[]>([]);
    const [status, setStatus] = useState<'loading' | 'ready'>('loading');

    const reload = useCallback(async () => {
        if (!rootClinicId || !clinicId) return;
        setStatus('loading');
        const [p, v] = await Promise.all([loadPatients(rootClinicId), loadVisits(clinicId)]);
        if (p.ok) setPatients(p.value);
        else showToast(`Could not load patients: ${p.error.message}`, 'error');
        if (v.ok) setVisits(v.value);
        else showToast(`Could not load appointments: ${v.error.message}`, 'error');
        setStatus('ready');
    }, [clinicId, rootClinicId]);

    useEffect(() => {
        void reload();
    }, [reload]);

    return { patients, visits, status, reload };
}
