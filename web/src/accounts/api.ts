// The accounts area's backend calls: role, clinic context, permissions, branches, clinic data.
import { backend } from '../lib/backend';
import { defaultBranding } from '../frame/theme';
import { fail, fromResponse, ok, type Result } from '../lib/result';
import { permissionsFromRows, type Permissions } from './roles';
import { branchEntries, type BranchEntry } from './rules';

/** The caller's role key in the current clinic, or null. */
export async function fetchRole(): Promise<string | null> {
    const { data, error } = await backend().rpc('clinic_role');
    return error || typeof data !== 'string' || data === '' ? null : data;
}

/** The current clinic and its root. */
export type ClinicIds = { clinicId: string | null; rootClinicId: string | null };

/** The signed-in user's id, or null. */
export async function currentUserId(): Promise<string | null> {
    const { data } = await backend().auth.getSession();
    return data.session?.user.id ?? null;
}

/** The user's current clinic: the current membership, else (when that read fails) the first. */
export async function currentClinicId(userId: string): Promise<string | null> {
    const members = () => backend().from('clinic_members').select('clinic_id').eq('user_id', userId);
    const current = await members().eq('is_current', true).limit(1);
    if (!current.error) return current.data[0]?.clinic_id ?? null;
    const first = await members().limit(1);
    return first.error ? null : (first.data[0]?.clinic_id ?? null);
}

/** Resolves the clinic context for the signed-in user. */
export async function resolveClinicIds(): Promise<ClinicIds> {
    const userId = await currentUserId();
    const clinicId = userId ? await currentClinicId(userId) : null;
    if (!clinicId) return { clinicId: null, rootClinicId: null };
    const { data } = await backend()
        .from('clinics')
        .select('parent_clinic_id')
        .eq('id', clinicId)
        .maybeSingle();
    return { clinicId, rootClinicId: data?.parent_clinic_id ?? clinicId };
}

/** The signed-in user's staff row in the current clinic (zero or one). */
export type StaffRow = { id: string; name: string | null; photo_url: string | null; role: string | null; is_active: boolean | null; phone: string | null; email: string | null };

/** Reads the user's staff row, scoped to the current clinic when one is known. */
export async function fetchOwnStaff(userId: string, clinicId: string | null): Promise<StaffRow | null> {
    let query = backend().from('staff').select('id, name, photo_url, role, is_active, phone, email').eq('user_id', userId);
    if (clinicId) query = query.eq('clinic_id', clinicId);
    const { data } = await query.maybeSingle();
    return (data as StaffRow | null) ?? null;
}

/** The fifteen flag sets of the user: all none without a staff row. */
export async function loadPermissions(userId: string, clinicId: string | null): Promise<Result<Permissions>> {
    const staff = await fetchOwnStaff(userId, clinicId);
    if (!staff) return ok(permissionsFromRows([]));
    const rows = fromResponse(await backend().from('staff_permissions').select('*').eq('staff_id', staff.id));
    return rows.ok ? ok(permissionsFromRows(rows.value ?? [])) : rows;
}

/** The branch list of the group, and whether the user may manage it. */
export async function listBranches(ids: ClinicIds, userId: string): Promise<{ entries: BranchEntry[]; isAdmin: boolean }> {
    const { clinicId, rootClinicId } = ids;
    if (!clinicId || !rootClinicId) return { entries: [], isAdmin: false };
    const [staff, clinics, settings] = await Promise.all([
        backend().from('staff').select('role').eq('user_id', userId).eq('clinic_id', clinicId).eq('is_active', true).maybeSingle(),
        backend().from('clinics').select('id, name, parent_clinic_id').or(`id.eq.${rootClinicId},parent_clinic_id.eq.${rootClinicId}`),
        backend().from('clinic_settings').select('clinic_id, clinic_name, logo_url, address'),
    ]);
    return {
        entries: branchEntries(clinics.data ?? [], settings.data ?? [], clinicId),
        isAdmin: staff.data?.role === 'admin',
    };
}

/** Makes `id` the user's current clinic and reloads the page; returns an error text otherwise. */
export async function switchBranch(id: string): Promise<Result<null>> {
    const userId = await currentUserId();
    if (!userId) return fail('Not signed in.');
    const members = backend().from('clinic_members');
    await members.update({ is_current: false }).eq('user_id', userId).neq('clinic_id', id);
    const { error } = await backend().from('clinic_members').update({ is_current: true }).eq('user_id', userId).eq('clinic_id', id);
    if (error) return fail(error.message);
    window.location.reload();
    return ok(null);
}

/** The fields of the "Add a new branch" dialog. */
export type NewBranch = { name: string; address: string; phone: string };

/** Creates a branch under the root with its membership, settings, wallet and staff row. */
export async function createBranch(ids: ClinicIds, branch: NewBranch): Promise<Result<string>> {
    const { clinicId, rootClinicId } = ids;
    if (!clinicId || !rootClinicId) return fail('No clinic found.');
    const { data: userData } = await backend().auth.getUser();
    const user = userData.user;
    if (!user) return fail('Not signed in.');
    const staff = await fetchOwnStaff(user.id, clinicId);
    const id = crypto.randomUUID();
    const db = backend();
    const clinic = await db.from('clinics').insert({ id, name: branch.name, parent_clinic_id: rootClinicId });
    if (clinic.error) return fail(clinic.error.message);
    const member = await db.from('clinic_members').insert({ clinic_id: id, user_id: user.id, role: 'admin', is_current: false });
    if (member.error) return fail(member.error.message);
    await Promise.all([
        db.from('clinic_settings').insert({
            clinic_id: id,
            clinic_name: branch.name,
            phone: branch.phone || null,
            address: branch.address || null,
            primary_color: defaultBranding.primary,
            secondary_color: defaultBranding.secondary,
            text_primary_color: defaultBranding.textPrimary,
            text_secondary_color: defaultBranding.textSecondary,
        }),
        db.from('clinic_wallet').insert({ clinic_id: id, balance: 0 }),
    ]);
    const staffRow = await db.from('staff').insert({
        user_id: user.id,
        clinic_id: id,
        role: 'admin',
        name: staff?.name || 'Admin',
        phone: staff?.phone || branch.phone || null,
        email: staff?.email || user.email || null,
    });
    return staffRow.error ? fail(staffRow.error.message) : ok(id);
}

/** The current clinic's name, logo and contact details shown by the layout. */
export type ClinicCard = { logo_url: string | null; clinic_name: string | null; phone: string | null; address: string | null; location_link: string | null };

/** Reads the current clinic's settings (the first row returned when there is no current clinic). */
export async function fetchClinicCard(clinicId: string | null): Promise<ClinicCard | null> {
    let query = backend().from('clinic_settings').select('logo_url, clinic_name, phone, address, location_link');
    if (clinicId) query = query.eq('clinic_id', clinicId);
    const { data } = await query.limit(1);
    return (data?.[0] as ClinicCard | undefined) ?? null;
}
