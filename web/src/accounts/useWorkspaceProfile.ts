// What the layout shows about the user and clinic: permissions, staff name, clinic card.
import { useEffect, useState } from 'react';
import { fetchClinicCard, fetchOwnStaff, loadPermissions, type ClinicCard, type StaffRow } from './api';
import { isClinicalRole, noPermissions, type Permissions } from './roles';
import { displayName } from './rules';
import { useSession } from './SessionContext';
import { useClinic } from './ClinicContext';

/** Event broadcast after the signed-in user's name or photo changes. */
export const STAFF_PROFILE_UPDATED = 'staff-profile-updated';

/** The layout's data; null fields are still loading. */
export type WorkspaceProfile = {
    permissions: Permissions | null;
    staff: StaffRow | null;
    clinic: ClinicCard | null;
    name: string;
};

/** Loads permissions, the staff row and the clinic card for the layout. */
export function useWorkspaceProfile(): WorkspaceProfile {
    const { user, role } = useSession();
    const { clinicId, loading } = useClinic();
    const [permissions, setPermissions] = useState<Permissions | null>(null);
    const [staff, setStaff] = useState<StaffRow | null>(null);
    const [clinic, setClinic] = useState<ClinicCard | null>(null);
    const userId = user?.id ?? null;

    useEffect(() => {
        if (!userId || loading) return undefined;
        let live = true;
        void loadPermissions(userId, clinicId).then((r) => live && setPermissions(r.ok ? r.value : noPermissions()));
        void fetchClinicCard(clinicId).then((card) => live && setClinic(card));
        const readStaff = () => void fetchOwnStaff(userId, clinicId).then((row) => live && setStaff(row));
        readStaff();
        window.addEventListener(STAFF_PROFILE_UPDATED, readStaff);
        return () => {
            live = false;
            window.removeEventListener(STAFF_PROFILE_UPDATED, readStaff);
        };
    }, [userId, clinicId, loading]);

    return { permissions, staff, clinic, name: displayName(staff?.name, isClinicalRole(role), user?.email) };
}
