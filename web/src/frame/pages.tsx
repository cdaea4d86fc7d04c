// The screen of each workspace page; a page key without a screen shows the dashboard.
import { lazy, type ComponentType } from 'react';
import type { PageKey } from './routes';

const DashboardPage = lazy(() => import('../accounts/DashboardPage').then((m) => ({ default: m.DashboardPage })));
const PatientRegistry = lazy(() => import('../patients/registry/PatientRegistry').then((m) => ({ default: m.PatientRegistry })));
const DoctorsPage = lazy(() => import('../accounts/doctors/DoctorsPage').then((m) => ({ default: m.DoctorsPage })));

/** Screens by page key; pages that have none yet fall back to the dashboard. */
const screens: Partial<Record<PageKey, ComponentType>> = {
    dashboard: DashboardPage,
    patients: PatientRegistry,
    doctors: DoctorsPage,
};

/** The screen shown for a page key. */
export const screenFor = (page: PageKey): ComponentType => screens[page] ?? DashboardPage;
