// The clinic the user works in and its root, resolved once per page load.
import { createContext, useContext, useEffect, useState, type ReactNode } from 'react';
import { resolveClinicIds, type ClinicIds } from './api';

/** Current clinic id, root clinic id, and whether they are still being resolved. */
export type ClinicState = ClinicIds & { loading: boolean };

const ClinicContext = createContext<ClinicState>({ clinicId: null, rootClinicId: null, loading: true });

/** Resolves the clinic context for the signed-in user of this page. */
export function ClinicProvider({ children }: { children: ReactNode }) {
    const [state, setState] = useState<ClinicState>({ clinicId: null, rootClinicId: null, loading: true });
    useEffect(() => {
        let live = true;
        void resolveClinicIds().then((ids) => {
            if (live) setState({ ...ids, loading: false });
        });
        return () => {
            live = false;
        };
    }, []);
    return <ClinicContext.Provider value={state}>{children}</ClinicContext.Provider>;
}

/** The clinic context of the page. */
export const useClinic = (): ClinicState => useContext(ClinicContext);
