// The registry's backend calls: patients of the root clinic, the branch's appointments, writes.
import { backend } from '../../lib/backend';
import { fail, fromResponse, ok, type Result } from '../../lib/result';
import { tolerantInsert, tolerantUpdate } from '../../lib/tolerant';
import type { Patient, VisitRow } from './rules';

/** Every patient of the root clinic, newest first. */
export async function loadPatients(rootClinicId: string): Promise<Result<Patient[]>> {
    const response = await backend()
        .from('patients')
        .select('*')
        .eq('clinic_id', rootClinicId)
        .order('created_at', { ascending: false });
    return fromResponse(response) as Result<Patient[]>;
}

/**
 * Appointments of the current branch, only the fields the list uses: a busy clinic has a hundred
 * thousand of them, and embedding each one's patient and doctor made the page take seconds.
 */
export async function loadVisits(clinicId: string): Promise<Result<VisitRow[]>> {
    const response = await backend()
        .from('appointments')
        .select('patient_id, date, time')
        .eq('clinic_id', clinicId);
    return fromResponse(response) as Result<VisitRow[]>;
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
