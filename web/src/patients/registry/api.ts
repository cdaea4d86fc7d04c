// The registry's backend calls: patients of the root clinic, the branch's appointments, writes.
import { backend } from '../../lib/backend';
import { fail, fromResponse, ok, type Result } from '../../lib/result';
import { tolerantInsert, tolerantUpdate } from '../../lib/tolerant';
import type { ListedPatient, Patient, PatientVisits } from './rules';

/**
 * The patient columns the list, its filters and the export read, each under a one-letter name
 * on the wire: a large clinic's list is a quarter smaller without the long keys repeated on
 * every row. The free-text history and notes are left out; the editor reads the whole row.
 */
const LIST_FIELDS = {
    i: 'id', n: 'name', p: 'phone', a: 'age', b: 'date_of_birth', g: 'gender', d: 'address', t: 'treatment',
    r: 'registered_at', f: 'referred_by', o: 'blood_group', l: 'allergies', c: 'created_at',
} as const satisfies Record<string, keyof ListedPatient>;

type WireKey = keyof typeof LIST_FIELDS;
const wireKeys = Object.keys(LIST_FIELDS) as WireKey[];
const LIST_SELECT = wireKeys.map((k) => `${k}:${LIST_FIELDS[k]}`).join(',');

/** A patient as the list's wire form names it. */
type WirePatient = { [K in WireKey]: ListedPatient[(typeof LIST_FIELDS)[K]] };

/** The list's rows under their own column names. */
function fromWire(rows: readonly WirePatient[]): ListedPatient[] {
    return rows.map((w) => {
        const p = {} as Record<string, unknown>;
        for (const k of wireKeys) p[LIST_FIELDS[k]] = w[k];
        return p as ListedPatient;
    });
}

/** Each patient's latest appointment in `clinicId`, embedded as `v` with `d`ate and `t`ime. */
const LATEST_VISIT = 'v:appointments(d:date,t:time)';

type WireVisits = { i: string; v: ReadonlyArray<{ d: string | null; t: string | null }> };

const visitsFromWire = (rows: readonly WireVisits[]): PatientVisits[] =>
    rows.map((w) => ({ id: w.i, appointments: w.v.map((a) => ({ date: a.d, time: a.t })) }));

/** The filters, order and limit that keep only each patient's latest appointment in `clinicId`. */
function latestVisitOnly<Q extends LatestVisitScope<Q>>(query: Q, clinicId: string): Q {
    return query
        .eq('v.clinic_id', clinicId)
        .not('v.date', 'is', null)
        .order('date', { referencedTable: 'v', ascending: false, nullsFirst: false })
        .order('time', { referencedTable: 'v', ascending: false, nullsFirst: false })
        .limit(1, { referencedTable: 'v' });
}

type LatestVisitScope<Q> = {
    eq: (column: string, value: string) => Q;
    not: (column: string, operator: string, value: null) => Q;
    order: (column: string, options: { referencedTable: string; ascending: boolean; nullsFirst: boolean }) => Q;
    limit: (count: number, options: { referencedTable: string }) => Q;
};

/** The top of the list: its first rows with their latest visits, and the clinic's patient count. */
export type PatientPage = { rows: ListedPatient[]; visits: PatientVisits[]; total: number };

/** The first `limit` patients of the root clinic, newest first, with what `PatientPage` holds. */
export async function loadPatientPage(rootClinicId: string, clinicId: string, limit: number): Promise<Result<PatientPage>> {
    const query = backend()
        .from('patients')
        .select(`${LIST_SELECT},${LATEST_VISIT}`, { count: 'exact' })
        .eq('clinic_id', rootClinicId)
        .order('created_at', { ascending: false })
        .order('id', { ascending: false })
        .limit(limit);
    const response = await latestVisitOnly(query, clinicId);
    if (response.error) return fail(response.error.message, response.error.code);
    const wire = (response.data ?? []) as unknown as Array<WirePatient & WireVisits>;
    return ok({ rows: fromWire(wire), visits: visitsFromWire(wire), total: response.count ?? wire.length });
}

/** Every patient of the root clinic, newest first (the id orders patients made together, as on the first page). */
export async function loadPatients(rootClinicId: string): Promise<Result<ListedPatient[]>> {
    const response = await backend()
        .from('patients')
        .select(LIST_SELECT)
        .eq('clinic_id', rootClinicId)
        .order('created_at', { ascending: false })
        .order('id', { ascending: false });
    if (response.error) return fail(response.error.message, response.error.code);
    return ok(fromWire((response.data ?? []) as unknown as WirePatient[]));
}

/** One whole patient row, for the editor. */
export async function loadPatient(id: string): Promise<Result<Patient>> {
    const response = await backend().from('patients').select('*').eq('id', id).single();
    return fromResponse(response) as Result<Patient>;
}

/**
 * The latest appointment in the current branch of the given patients. A busy clinic has a
 * hundred thousand appointments: the list asks only for the rows it draws.
 */
export async function loadLatestVisits(rootClinicId: string, clinicId: string, ids: readonly string[]): Promise<Result<PatientVisits[]>> {
    const query = backend().from('patients').select(`i:id,${LATEST_VISIT}`).eq('clinic_id', rootClinicId).in('id', ids);
    const response = await latestVisitOnly(query, clinicId);
    if (response.error) return fail(response.error.message, response.error.code);
    return ok(visitsFromWire((response.data ?? []) as unknown as WireVisits[]));
}

/** Ids of the patients with an appointment of the current branch on `day`. */
export async function loadDayPatients(clinicId: string, day: string): Promise<Result<Set<string>>> {
    const response = await backend().from('appointments').select('patient_id').eq('clinic_id', clinicId).eq('date', day);
    if (response.error) return fail(response.error.message, response.error.code);
    return ok(new Set((response.data ?? []).flatMap((v) => (v.patient_id ? [String(v.patient_id)] : []))));
}

/** Creates a patient under the root clinic; returns the new id. */
export async function createPatient(record: Record<string, unknown>, rootClinicId: string): Promise<Result<string>> {
    const result = await tolerantInsert('patients', { ...record, clinic_id: rootClinicId }, 'id');
    if (!result.ok) return result;
    const id = result.value[0]?.id;
    return typeof id === 'string' ? ok(id) : fail('the new patient was not returned');
}

/** Updates a patient by id. */
export const updatePatient = (id: string, record: Record<string, unknown>): Promise<Result<null>> =>
    tolerantUpdate('patients', id, record);

/**
 * Deletes a patient row; the backend removes what hangs on it. The row rules refuse the delete
 * without a fresh master-password grant, which shows as no row deleted.
 */
export async function deletePatient(id: string): Promise<Result<null>> {
    const response = await backend().from('patients').delete().eq('id', id).select('id');
    if (response.error) return fail(response.error.message, response.error.code);
    if ((response.data ?? []).length === 0) return fail('the master password check has expired or this patient is not yours to delete');
    return ok(null);
}
