// The screen of each workspace page; a page key without a screen shows the dashboard.
import { lazy, type ComponentType } from 'react';
import type { PageKey } from './routes';
import { isDoctorRole } from '../accounts/roles';

const DashboardPage = lazy(() => import('../accounts/DashboardPage').then((m) => ({ default: m.DashboardPage })));
const PatientRegistry = lazy(() => import('../patients/registry/PatientRegistry').then((m) => ({ default: m.PatientRegistry })));
const DoctorsPage = lazy(() => import('../accounts/doctors/DoctorsPage').then((m) => ({ default: m.DoctorsPage })));

/** Screens by page key; pages that have none yet fall back to the dashboard. */
const screens: Partial<Record<PageKey, ComponentType>> = {
    dashboard: DashboardPage,
    patients: PatientRegistry,
    doctors: DoctorsPage,
};

/** Screens that doctor roles see instead; their `patients` page is the doctor's patient view. */
const doctorScreens: Partial<Record<PageKey, ComponentType | null>> = {
    patients: null,
};

/** The screen shown for a page key to a user of `role`. */
export function screenFor(page: PageKey, role: string | null): ComponentType {
    const own = isDoctorRole(role) && page in doctorScreens ? doctorScreens[page] : screens[page];
    return own ?? DashboardPage;
}
