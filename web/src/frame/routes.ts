// The workspace's page and Control Center section tables, and the path <-> state rules.

/** The workspace's pages. */
export type PageKey =
    | 'dashboard'
    | 'appointments'
    | 'patients'
    | 'doctors'
    | 'finance'
    | 'inventory'
    | 'lab'
    | 'reports'
    | 'paperwork'
    | 'marketing'
    | 'settings'
    | 'profile'
    | 'support';

/** Control Center sections; those without a path live at "/admin". */
export type SectionKey =
    | 'clinic_details'
    | 'staff'
    | 'chief_complaints'
    | 'medical_history'
    | 'clinical_advice'
    | 'on_examination'
    | 'dental_history'
    | 'diagnosis'
    | 'allergies'
    | 'ongoing_medication'
    | 'treatments'
    | 'offers'
    | 'medications'
    | 'print_layout'
    | 'notifications'
    | 'verification'
    | 'integrations';

/** What the address names inside the workspace. */
export type Location = { page: PageKey; section: SectionKey | null; patientId: string | null };

/** Page paths; `doctors` has none and keeps the address of the page shown before. */
export const pagePaths: Record<PageKey, string | null> = {
    dashboard: '/home',
    appointments: '/appointment',
    patients: '/patients',
    doctors: null,
    finance: '/finance',
    inventory: '/inventory',
    lab: '/lab',
    reports: '/reports',
    paperwork: '/paperwork',
    marketing: '/marketing/reviews',
    settings: '/admin',
    profile: '/profile',
    support: '/support',
};

/** Sections with a path of their own. */
export const sectionPaths: Partial<Record<SectionKey, string>> = {
    staff: '/admin/staff',
    chief_complaints: '/admin/practice-settings/chief-complaints',
    medical_history: '/admin/practice-settings/medical-history',
    clinical_advice: '/admin/practice-settings/clinical-advice',
    on_examination: '/admin/practice-settings/on-examination',
    dental_history: '/admin/practice-settings/dental-history',
    diagnosis: '/admin/practice-settings/diagnosis',
    allergies: '/admin/practice-settings/allergies',
    ongoing_medication: '/admin/practice-settings/ongoing-medication',
    treatments: '/admin/treatments',
    offers: '/admin/offers',
    medications: '/admin/medications',
    print_layout: '/admin/templates-editor',
    notifications: '/admin/notifications',
    verification: '/admin/security/activity',
    integrations: '/admin/security/integrations',
};

const aliases: Record<string, PageKey> = { '/expenses': 'finance', '/marketing': 'marketing' };

/** The top-level screens chosen once per page load. */
export type TopScreen =
    | { kind: 'booking'; slug: string }
    | { kind: 'consent'; token: string }
    | { kind: 'signup' }
    | { kind: 'login' }
    | { kind: 'workspace' };

const firstSegment = (rest: string): string => rest.split('/')[0] ?? '';

/** Chooses the top-level screen from the address path. */
export function topScreenFor(path: string): TopScreen {
    if (path.startsWith('/book/')) return { kind: 'booking', slug: firstSegment(path.slice(6)) };
    if (path.startsWith('/consent/')) {
        return { kind: 'consent', token: firstSegment(path.slice(9)) };
    }
    if (path === '/signup') return { kind: 'signup' };
    if (path === '/login') return { kind: 'login' };
    return { kind: 'workspace' };
}

/** Reads the workspace state named by a path (on load and on every history step). */
export function locationFor(path: string): Location {
    const none = { section: null, patientId: null };
    if (path.startsWith('/admin')) {
        const rest = path.slice('/admin'.length).replace(/^\//, '').toLowerCase();
        const found = Object.entries(sectionPaths).find(([, p]) => p.slice(7) === rest);
        return { ...none, page: 'settings', section: (found?.[0] as SectionKey) ?? null };
    }
    if (path.startsWith('/wallet-return')) {
        return { ...none, page: 'settings', section: 'notifications' };
    }
    if (path.startsWith('/patients/')) {
        const id = firstSegment(path.slice('/patients/'.length));
        return { ...none, page: 'patients', patientId: id || null };
    }
    const alias = aliases[path];
    if (alias) return { ...none, page: alias };
    const page = (Object.keys(pagePaths) as PageKey[]).find((key) => pagePaths[key] === path);
    return { ...none, page: page ?? 'dashboard' };
}

/** The address that names a state; null for a page without a path. */
export function pathFor(location: Location): string | null {
    if (location.page === 'patients') {
        return location.patientId ? `/patients/${location.patientId}` : '/patients';
    }
    if (location.page === 'settings') {
        return (location.section && sectionPaths[location.section]) || '/admin';
    }
    return pagePaths[location.page];
}
