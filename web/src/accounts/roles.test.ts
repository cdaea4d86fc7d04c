import { describe, expect, it } from 'vitest';
import { can, noPermissions, permissionsFromRows, presetFor, roleFor } from './roles';
import { sidebarFor } from './rules';

const labels = (role: string, useRole = role) => {
    const { entries, controlCenter } = sidebarFor(useRole, presetFor(role));
    return [...entries.map((e) => e.label), ...(controlCenter ? ['Control Center'] : [])];
};

describe('default presets as the sidebar shows them', () => {
    const doctorEntries = ['Dashboard', 'Appointments', 'Patients', 'Doctors', 'Finance', 'Paperwork', 'Lab', 'Reports', 'Marketing'];
    it.each([
        ['admin', ['Dashboard', 'Appointments', 'Patients', 'Doctors', 'Finance', 'Inventory', 'Paperwork', 'Lab', 'Reports', 'Marketing', 'Control Center']],
        ['doctor', doctorEntries],
        ['in_house_doctor', doctorEntries],
        ['associate', doctorEntries],
        ['consultant', doctorEntries],
        ['receptionist', ['Dashboard', 'Appointments', 'Patients', 'Doctors', 'Finance', 'Paperwork', 'Lab']],
        ['assistant', ['Dashboard', 'Appointments', 'Patients', 'Doctors', 'Inventory', 'Paperwork', 'Lab']],
    ])('%s', (role, expected) => {
        expect(labels(role)).toEqual(expected);
    });

    it('treats an empty or unknown role as a receptionist', () => {
        expect(presetFor('')).toEqual(presetFor('receptionist'));
        expect(presetFor('janitor')).toEqual(presetFor('receptionist'));
        expect(roleFor(null).label).toBe('Receptionist');
    });

    it('gives the preset flag sets: finance RW for receptionists, inventory RWE for assistants', () => {
        expect(presetFor('receptionist').finance).toEqual({ can_read: true, can_write: true, can_edit: false, can_delete: false });
        expect(presetFor('assistant').inventory).toEqual({ can_read: true, can_write: true, can_edit: true, can_delete: false });
        expect(presetFor('admin').verification.can_delete).toBe(true);
    });
});

describe('can', () => {
    it('lets an admin do everything, even without permission rows', () => {
        expect(can('admin', noPermissions(), 'verification', 'delete')).toBe(true);
        expect(sidebarFor('admin', noPermissions()).entries).toHaveLength(10);
    });

    it('answers from the module flag for other roles, false when absent', () => {
        const perms = permissionsFromRows([
            { module: 'finance', can_read: true, can_write: false, can_edit: true, can_delete: false },
            { module: 'unknown_module', can_read: true, can_write: true, can_edit: true, can_delete: true },
        ]);
        expect(can('receptionist', perms, 'finance', 'read')).toBe(true);
        expect(can('receptionist', perms, 'finance', 'write')).toBe(false);
        expect(can('receptionist', perms, 'finance', 'edit')).toBe(true);
        expect(can('receptionist', perms, 'patients', 'read')).toBe(false);
        expect(can('receptionist', null, 'finance', 'read')).toBe(false);
        expect(Object.keys(perms)).not.toContain('unknown_module');
    });

    it('shows a receptionist without rows no entries, and nothing while permissions load', () => {
        expect(sidebarFor('receptionist', permissionsFromRows([]))).toEqual({ entries: [], controlCenter: false });
        expect(sidebarFor('admin', null)).toEqual({ entries: [], controlCenter: false });
    });
});
