// Pure rules of the accounts area: branch entries, master-password fields, names and sidebar.
import type { PageKey } from '../frame/routes';
import { can, type ModuleKey, type Permissions } from './roles';

/** One clinic of the group as the switcher shows it. */
export type BranchEntry = {
    id: string;
    name: string;
    address: string | null;
    logoUrl: string | null;
    isCurrent: boolean;
    isRoot: boolean;
};

type ClinicRow = { id: string; name: string | null; parent_clinic_id: string | null };
type SettingsRow = {
    clinic_id: string | null;
    clinic_name: string | null;
    logo_url: string | null;
    address: string | null;
};

/** Joins clinics with their settings and orders them: the root, then branches by name. */
export function branchEntries(
    clinics: readonly ClinicRow[],
    settings: readonly SettingsRow[],
    currentId: string,
): BranchEntry[] {
    const entries = clinics.map((clinic) => {
        const s = settings.find((row) => row.clinic_id === clinic.id);
        return {
            id: clinic.id,
            name: s?.clinic_name || clinic.name || 'Clinic',
            address: s?.address || null,
            logoUrl: s?.logo_url || null,
            isCurrent: clinic.id === currentId,
            isRoot: !clinic.parent_clinic_id,
        };
    });
    return entries.sort((a, b) => {
        if (a.isRoot !== b.isRoot) return a.isRoot ? -1 : 1;
        return a.name.localeCompare(b.name);
    });
}

/** The six-digit field rule: digits only, at most six. */
export const keepSixDigits = (text: string): string => text.replace(/\D/g, '').slice(0, 6);

/** A phone with every digit but the last four shown as "•"; "your number" when empty. */
export function maskPhone(phone: string | null | undefined): string {
    const digits = (phone ?? '').replace(/\D/g, '');
    if (!digits) return 'your number';
    return '•'.repeat(Math.max(0, digits.length - 4)) + digits.slice(-4);
}

/** The user's display name: "Dr. " + staff name for clinical roles, else e-mail, else "Account". */
export function displayName(staffName: string | null | undefined, clinical: boolean, email: string | null | undefined): string {
    if (staffName) return clinical ? `Dr. ${staffName}` : staffName;
    return email || 'Account';
}

/** The avatar's letter: the first letter of the display name, upper-cased; "A" as last resort. */
export const initialOf = (name: string): string => name.charAt(0).toUpperCase() || 'A';

/** One sidebar entry: page, label and the module that must be readable. */
export type SidebarEntry = { page: PageKey; label: string; module: ModuleKey };

/** The sidebar's entries in order; Marketing is a group with the child "Google Reviews". */
export const sidebarTable: readonly SidebarEntry[] = [
    { page: 'dashboard', label: 'Dashboard', module: 'dashboard' },
    { page: 'appointments', label: 'Appointments', module: 'appointments' },
    { page: 'patients', label: 'Patients', module: 'patients' },
    { page: 'doctors', label: 'Doctors', module: 'doctors' },
    { page: 'finance', label: 'Finance', module: 'finance' },
    { page: 'inventory', label: 'Inventory', module: 'inventory' },
    { page: 'paperwork', label: 'Paperwork', module: 'consent_forms' },
    { page: 'lab', label: 'Lab', module: 'lab' },
    { page: 'reports', label: 'Reports', module: 'reports' },
    { page: 'marketing', label: 'Marketing', module: 'marketing' },
];

/** What the sidebar offers (nothing while permissions load, null): entries and Control Center. */
export function sidebarFor(role: string | null, permissions: Permissions | null) {
    if (!permissions) return { entries: [], controlCenter: false };
    return {
        entries: sidebarTable.filter((e) => can(role, permissions, e.module, 'read')),
        controlCenter: can(role, permissions, 'staff', 'read'),
    };
}
