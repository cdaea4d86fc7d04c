// The registry's list rules: Patient IDs, search, date presets, filters, columns and the form checks.

/** A `patients` row as the registry reads it. */
export type Patient = {
    id: string;
    clinic_id?: string | null;
    name: string;
    phone: string | null;
    age: number | null;
    date_of_birth: string | null;
    gender: string | null;
    address: string | null;
    treatment: string | null;
    registered_at: string | null;
    referred_by: string | null;
    blood_group: string | null;
    allergies: string | null;
    medical_history: string | null;
    notes: string | null;
    created_at: string;
};

/** A patient as the list loads it: the row without the free-text history and notes. */
export type ListedPatient = Omit<Patient, 'clinic_id' | 'medical_history' | 'notes'>;

/** The appointment fields the registry uses. */
export type VisitRow = { date: string | null; time: string | null };

/** A patient's id with appointments of theirs (the backend sends only the latest). */
export type PatientVisits = { id: string; appointments: readonly VisitRow[] };

/** "1000" followed by the one-based position in the full list (concatenated, not added). */
export const patientIdAt = (index: number): string => `1000${index + 1}`;

/** Patient IDs by patient id, for the full list as loaded. */
export function patientIds(patients: readonly ListedPatient[]): Map<string, string> {
    return new Map(patients.map((p, i) => [p.id, patientIdAt(i)]));
}

/**
 * Each patient's lower-cased name, worked out once per loaded list rather than per keystroke. A
 * patient matches a search when this contains the lower-cased query or the phone contains it as typed.
 */
export type SearchKeys = readonly string[];

/** The search keys of a list, in its order. */
export const searchKeys = (patients: readonly ListedPatient[]): SearchKeys => patients.map((p) => p.name.toLowerCase());

/** The "Registered" presets. */
export type Preset = '' | 'today' | 'yesterday' | 'last7' | 'last30' | 'thisMonth' | 'lastMonth' | 'custom';

/** Labels of the presets in menu order. */
export const presetLabels: ReadonlyArray<[Exclude<Preset, ''>, string]> = [
    ['today', 'Today'],
    ['yesterday', 'Yesterday'],
    ['last7', 'Last 7 days'],
    ['last30', 'Last 30 days'],
    ['thisMonth', 'This month'],
    ['lastMonth', 'Last month'],
    ['custom', 'Custom range'],
];

/** The filters of "All Patients"; empty strings mean "no filter". */
export type Filters = { preset: Preset; from: string; to: string; gender: string; treatment: string };

/** No filter applied. */
export const noFilters: Filters = { preset: '', from: '', to: '', gender: '', treatment: '' };

/** Whether any filter is applied (the dot on the Filters button). */
export const hasFilters = (f: Filters): boolean => f.preset !== '' || f.gender !== '' || f.treatment !== '';

const midnight = (now: Date, dayOffset: number): number =>
    new Date(now.getFullYear(), now.getMonth(), now.getDate() + dayOffset).getTime();

/** A local "YYYY-MM-DD" at the given clock time, or null when unreadable. */
function localDayAt(day: string, h: number, m: number, s: number, ms: number): number | null {
    const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
    if (!match) return null;
    return new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]), h, m, s, ms).getTime();
}

/** The half-open range [start, end) in ms of a preset; null ends are unbounded. */
export function presetRange(f: Filters, now: Date): { start: number | null; end: number | null } {
    const y = now.getFullYear();
    const mo = now.getMonth();
    switch (f.preset) {
        case 'today':
            return { start: midnight(now, 0), end: midnight(now, 1) };
        case 'yesterday':
            return { start: midnight(now, -1), end: midnight(now, 0) };
        case 'last7':
            return { start: midnight(now, -6), end: midnight(now, 1) };
        case 'last30':
            return { start: midnight(now, -29), end: midnight(now, 1) };
        case 'thisMonth':
            return { start: new Date(y, mo, 1).getTime(), end: midnight(now, 1) };
        case 'lastMonth':
            return { start: new Date(y, mo - 1, 1).getTime(), end: new Date(y, mo, 1).getTime() };
        case 'custom': {
            const to = localDayAt(f.to, 23, 59, 59, 999);
            return { start: localDayAt(f.from, 0, 0, 0, 0), end: to === null ? null : to + 1 };
        }
        default:
            return { start: null, end: null };
    }
}

/** `registered_at`, else `created_at`. */
export const registeredOf = (p: ListedPatient): string | null => p.registered_at || p.created_at || null;

/** A test of the applied filters, with the preset's range worked out once for a whole list. */
export function filterTest(f: Filters, now: Date): (p: ListedPatient) => boolean {
    const { start, end } = presetRange(f, now);
    return (p) => {
        if (f.gender !== '' && (p.gender ?? '').toLowerCase() !== f.gender) return false;
        if (f.treatment !== '' && p.treatment !== f.treatment) return false;
        if (f.preset === '') return true;
        const when = Date.parse(registeredOf(p) ?? '');
        if (Number.isNaN(when)) return false;
        return (start === null || when >= start) && (end === null || when < end);
    };
}

/** Whether a patient passes the applied filters. */
export const matchesFilters = (p: ListedPatient, f: Filters, now: Date): boolean => filterTest(f, now)(p);

/** The distinct non-empty genders (lower-cased) and treatments of the loaded list, sorted. */
export function filterOptions(patients: readonly ListedPatient[]): { genders: string[]; treatments: string[] } {
    const genders = new Set<string>();
    const treatments = new Set<string>();
    for (const p of patients) {
        const g = (p.gender ?? '').trim().toLowerCase();
        if (g) genders.add(g);
        if (p.treatment && p.treatment.trim()) treatments.add(p.treatment);
    }
    return { genders: [...genders].sort(), treatments: [...treatments].sort() };
}

/** The greatest "{date}T{time}" per patient, a missing time read as "00:00". */
export function lastVisits(visits: readonly PatientVisits[]): Map<string, string> {
    const latest = new Map<string, string>();
    for (const { id, appointments } of visits) {
        for (const v of appointments) {
            if (!v.date) continue;
            const stamp = `${v.date}T${v.time || '00:00'}`;
            const prior = latest.get(id);
            if (prior === undefined || stamp > prior) latest.set(id, stamp);
        }
    }
    return latest;
}

/** What the list shows: the tab, day, search and filters. */
export type View = { tab: 'today' | 'all'; day: string; query: string; filters: Filters };

/**
 * The rows a view selects, in load order; filters only apply on "All Patients", where `onDay`
 * (the ids of patients with an appointment on the chosen day) is not needed. `keys` are the
 * list's search keys.
 */
export function selectRows<P extends ListedPatient>(
    patients: readonly P[], keys: SearchKeys, onDay: ReadonlySet<string> | null, view: View, now: Date,
): P[] {
    const lowered = view.query.toLowerCase();
    const searching = view.query !== '';
    const passes = view.tab === 'all' && hasFilters(view.filters) ? filterTest(view.filters, now) : null;
    const rows: P[] = [];
    for (let i = 0; i < patients.length; i += 1) {
        const p = patients[i];
        if (view.tab === 'today' ? !onDay?.has(p.id) : passes !== null && !passes(p)) continue;
        if (searching && !(keys[i] ?? '').includes(lowered) && !(p.phone ?? '').includes(view.query)) continue;
        rows.push(p);
    }
    return rows;
}

/** "Just now", "{h}h ago", "Yesterday", "{d} days ago", "{w}w ago", "{m}mo ago", "{y}y ago". */
export function relativeAge(thenMs: number, nowMs: number): string {
    const hours = Math.floor((nowMs - thenMs) / 3_600_000);
    if (hours < 1) return 'Just now';
    if (hours < 24) return `${hours}h ago`;
    const days = Math.floor(hours / 24);
    if (days === 1) return 'Yesterday';
    if (days < 7) return `${days} days ago`;
    if (days < 35) return `${Math.floor(days / 7)}w ago`;
    if (days < 365) return `${Math.floor(days / 30)}mo ago`;
    return `${Math.floor(days / 365)}y ago`;
}
