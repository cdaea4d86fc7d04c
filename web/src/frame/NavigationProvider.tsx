// Workspace navigation: the current page, section and patient kept in step with the history.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState } from 'react';
import type { ReactNode } from 'react';
import { locationFor, type Location, type PageKey, type SectionKey } from './routes';
import { isDoctorRole } from '../accounts/roles';
import { planNavigate, planOpenPatient, replacementFor, type NavigationStep } from './navigation';

/** One-shot requests handed to the next page; each is taken once by the page it is meant for. */
export type RequestKind = 'newItem' | 'startVisit' | 'showProfile' | 'prefillAppointment';

/** Options of a navigation to `patients` that carries a patient (the calendar's form). */
export type PatientOptions = { patientId: string; action?: 'startVisit' };

/** What every workspace page receives. */
export type Navigation = Location & {
    navigate: (page: PageKey, section?: SectionKey | null, patient?: PatientOptions) => void;
    openPatient: (id: string | null) => void;
    quickCreate: (page: 'patients' | 'appointments' | 'finance') => void;
    startVisit: (patientId: string) => void;
    viewProfile: (patientId: string) => void;
    bookAppointment: (patientId: string) => void;
    /** Returns the pending request of that kind, clearing it. */
    takeRequest: (kind: RequestKind) => string | null;
};

const NavigationContext = createContext<Navigation | null>(null);


const currentPath = (): string => window.location.pathname;

/** Holds the navigation state of one workspace page load. */
export function NavigationProvider(props: { role: string | null; children: ReactNode }) {
    const [location, setLocation] = useState<Location>(() => locationFor(currentPath()));
    const requests = useRef<Partial<Record<RequestKind, string>>>({});

    const apply = useCallback((step: NavigationStep | null) => {
        if (!step) return;
        window.history.pushState(null, '', step.push);
        setLocation(step.next);
    }, []);

    useEffect(() => {
        const path = replacementFor(location, {
            path: currentPath(),
            search: window.location.search,
        });
        if (path !== null) window.history.replaceState(null, '', path);
    }, [location]);

    useEffect(() => {
        const handlePop = () => setLocation(locationFor(currentPath()));
        window.addEventListener('popstate', handlePop);
        return () => window.removeEventListener('popstate', handlePop);
    }, []);

    const value = useMemo<Navigation>(() => {
        const navigateTo = (page: PageKey, section: SectionKey | null = null) =>
            apply(planNavigate(page, section, currentPath()));
        const request = (kind: RequestKind, id: string, page: PageKey) => {
            requests.current[kind] = id;
            navigateTo(page);
        };
        const startVisit = (id: string) => request('startVisit', id, 'patients');
        const viewProfile = (id: string) => {
            if (isDoctorRole(props.role)) {
                request('showProfile', id, 'patients');
            } else {
                window.history.pushState(null, '', `/patients/${id}`);
                setLocation({ page: 'patients', section: null, patientId: id });
            }
        };
        return {
            ...location,
            navigate: (page, section = null, patient) => {
                if (page === 'patients' && patient) {
                    if (patient.action === 'startVisit') startVisit(patient.patientId);
                    else viewProfile(patient.patientId);
                    return;
                }
                navigateTo(page, section);
            },
            openPatient: (id) => apply(planOpenPatient(id, currentPath())),
            quickCreate: (page) => request('newItem', page, page),
            startVisit,
            viewProfile,
            bookAppointment: (id) => request('prefillAppointment', id, 'appointments'),
            takeRequest: (kind) => {
                const id = requests.current[kind] ?? null;
                delete requests.current[kind];
                return id;
            },
        };
    }, [location, apply, props.role]);

    return <NavigationContext.Provider value={value}>{props.children}</NavigationContext.Provider>;
}

/** The navigation of the surrounding workspace. */
export function useNavigation(): Navigation {
    const value = useContext(NavigationContext);
    if (!value) throw new Error('useNavigation outside NavigationProvider');
    return value;
}
