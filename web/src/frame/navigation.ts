// Pure navigation steps: which state a navigation leads to and which address it pushes.
import { pagePaths, pathFor, sectionPaths, type Location, type PageKey, type SectionKey } from './routes';

/** One history step: the next state and the address pushed for it. */
export type NavigationStep = { next: Location; push: string };

/** `navigate(page, section)`: the section only on `settings`; the open patient cleared. */
export function planNavigate(
    page: PageKey,
    section: SectionKey | null,
    currentPath: string,
): NavigationStep {
    const next: Location = { page, section: page === 'settings' ? section : null, patientId: null };
    const sectionPath = page === 'settings' && section ? sectionPaths[section] : undefined;
    return { next, push: sectionPath ?? pagePaths[page] ?? currentPath };
}

/** `openPatient(id)`: the patients page with that patient; push only when the address changes. */
export function planOpenPatient(id: string | null, currentPath: string): NavigationStep | null {
    const next: Location = { page: 'patients', section: null, patientId: id };
    const path = pathFor(next) ?? '/patients';
    return path === currentPath ? null : { next, push: path };
}

/** The address to replace the current one with so that it names `location`, or null. */
export function replacementFor(location: Location, current: { path: string; search: string }) {
    const path = pathFor(location);
    if (path === null) return null;
    return path === current.path && current.search === '' ? null : path;
}
