// Role keys, permission modules, default presets and the `can` rule.

/** Role keys of a clinic member. */
export type RoleKey =
    | 'admin'
    | 'in_house_doctor'
    | 'associate'
    | 'consultant'
    | 'doctor'
    | 'receptionist'
    | 'assistant';

/** A role's texts: picker name, picker description and the label in menus and badges. */
export type RoleInfo = { key: RoleKey; name: string; description: string; label: string };

/** Every role, in picker order. */
export const roles: readonly RoleInfo[] = [
    { key: 'admin', name: 'Owner', description: 'Full access to everything in this clinic', label: 'Clinic Owner' },
    { key: 'in_house_doctor', name: 'In-house doctor', description: 'Salaried dentist working set hours at this clinic', label: 'In-house Doctor' },
    { key: 'associate', name: 'Associate', description: 'Dentist working here regularly, usually on a share of what they bill', label: 'Associate' },
    { key: 'consultant', name: 'Consultant', description: 'Visiting specialist who comes in for particular cases', label: 'Consultant' },
    { key: 'doctor', name: 'Doctor', description: 'General clinical role', label: 'Doctor' },
    { key: 'receptionist', name: 'Receptionist', description: 'Front desk, appointments and patient intake', label: 'Receptionist' },
    { key: 'assistant', name: 'Assistant', description: 'Chairside support', label: 'Assistant' },
];

const doctorRoleKeys: readonly string[] = ['in_house_doctor', 'associate', 'consultant', 'doctor'];

/** True for the four doctor roles, who get the doctor's patient view. */
export const isDoctorRole = (role: string | null): boolean =>
    role !== null && doctorRoleKeys.includes(role);

/** True for `admin` and the doctor roles, whose names get the "Dr. " prefix. */
export const isClinicalRole = (role: string | null): boolean =>
    role === 'admin' || isDoctorRole(role);

/** A known role key, or `receptionist` for an empty or unknown one. */
export function roleFor(role: string | null | undefined): RoleInfo {
    const found = roles.find((r) => r.key === role);
    return found ?? (roles.find((r) => r.key === 'receptionist') as RoleInfo);
}

/** Permission modules, in their fixed order. */
export const modules = [
    { key: 'dashboard', label: 'Dashboard' },
    { key: 'appointments', label: 'Appointments' },
    { key: 'patients', label: 'Patients' },
    { key: 'doctors', label: 'Doctors' },
    { key: 'finance', label: 'Finance' },
    { key: 'vendors', label: 'Vendors' },
    { key: 'inventory', label: 'Inventory' },
    { key: 'inbox', label: 'Inbox' },
    { key: 'reports', label: 'Reports' },
    { key: 'marketing', label: 'Marketing' },
    { key: 'staff', label: 'Staff / Admin' },
    { key: 'lab', label: 'Lab' },
    { key: 'settings', label: 'Settings' },
    { key: 'consent_forms', label: 'Consent Forms' },
    { key: 'verification', label: 'Verification' },
] as const;

/** One permission module's key. */
export type ModuleKey = (typeof modules)[number]['key'];

/** The four flags of one module. */
export type Flags = { can_read: boolean; can_write: boolean; can_edit: boolean; can_delete: boolean };

/** The flags of every module. */
export type Permissions = Record<ModuleKey, Flags>;

/** An action checked by `can`. */
export type Action = 'read' | 'write' | 'edit' | 'delete';

type FlagSet = 'none' | 'view' | 'RW' | 'RWE' | 'full';

const flagSets: Record<FlagSet, Flags> = {
    none: { can_read: false, can_write: false, can_edit: false, can_delete: false },
    view: { can_read: true, can_write: false, can_edit: false, can_delete: false },
    RW: { can_read: true, can_write: true, can_edit: false, can_delete: false },
    RWE: { can_read: true, can_write: true, can_edit: true, can_delete: false },
    full: { can_read: true, can_write: true, can_edit: true, can_delete: true },
};

/** Preset columns: doctor roles, receptionist, assistant (admin is full everywhere). */
const presetTable: Record<ModuleKey, [FlagSet, FlagSet, FlagSet]> = {
    dashboard: ['view', 'view', 'view'],
    appointments: ['RWE', 'RWE', 'RWE'],
    patients: ['RWE', 'RWE', 'RWE'],
    doctors: ['view', 'view', 'view'],
    finance: ['view', 'RW', 'none'],
    vendors: ['none', 'none', 'view'],
    inventory: ['none', 'none', 'RWE'],
    inbox: ['RW', 'RW', 'RW'],
    reports: ['view', 'none', 'none'],
    marketing: ['view', 'none', 'none'],
    staff: ['none', 'none', 'none'],
    lab: ['RWE', 'view', 'RWE'],
    settings: ['none', 'none', 'none'],
    consent_forms: ['RWE', 'RW', 'RWE'],
    verification: ['none', 'none', 'none'],
};

const fill = (pick: (key: ModuleKey) => FlagSet): Permissions =>
    Object.fromEntries(modules.map((m) => [m.key, { ...flagSets[pick(m.key)] }])) as Permissions;

/** Every module at none. */
export const noPermissions = (): Permissions => fill(() => 'none');

/** The default permissions written for a new staff member of a role. */
export function presetFor(role: string | null | undefined): Permissions {
    const key = roleFor(role).key;
    if (key === 'admin') return fill(() => 'full');
    const column = key === 'receptionist' ? 1 : key === 'assistant' ? 2 : 0;
    return fill((m) => presetTable[m][column]);
}

/** Whether the user may do `action` in `module`: always for `admin`, else the module's flag. */
export function can(
    role: string | null,
    permissions: Permissions | null,
    module: ModuleKey,
    action: Action,
): boolean {
    if (role === 'admin') return true;
    return permissions?.[module]?.[`can_${action}`] ?? false;
}

/** Reads `staff_permissions` rows into flags; rows of unknown modules are ignored. */
export function permissionsFromRows(rows: ReadonlyArray<Record<string, unknown>>): Permissions {
    const result = noPermissions();
    for (const row of rows) {
        const key = row.module as ModuleKey;
        if (!(key in result)) continue;
        result[key] = {
            can_read: row.can_read === true,
            can_write: row.can_write === true,
            can_edit: row.can_edit === true,
            can_delete: row.can_delete === true,
        };
    }
    return result;
}
