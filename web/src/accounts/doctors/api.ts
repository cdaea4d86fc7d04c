// Backend calls of the Doctors page and "Treatments & Pricing".
import { backend } from '../../lib/backend';
import { doctorSignatureObjectName } from '../../lib/rules/uploadNames';
import { fail, fromResponse, ok, type Result } from '../../lib/result';
import { tolerantInsert, tolerantUpdate } from '../../lib/tolerant';

/** A `doctors` row. */
export type Doctor = {
    id: string;
    name: string;
    specialization: string | null;
    gender: string | null;
    qualification: string | null;
    experience_years: number | null;
    registration_number: string | null;
    phone: string | null;
    email: string | null;
    bio: string | null;
    photo_url: string | null;
    signature_url: string | null;
    created_at: string;
};

/** A `procedures` row. */
export type Treatment = { id: string; name: string; price: number };

/** The current clinic's doctors, newest first. */
export async function loadDoctors(clinicId: string): Promise<Result<Doctor[]>> {
    const response = await backend().from('doctors').select('*').eq('clinic_id', clinicId).order('created_at', { ascending: false });
    return fromResponse(response) as Result<Doctor[]>;
}

/** Saves a doctor: an update by id, or an insert with the current clinic. */
export async function saveDoctor(id: string | null, record: Record<string, unknown>, clinicId: string | null): Promise<Result<null>> {
    const result = id
        ? await tolerantUpdate('doctors', id, record)
        : await tolerantInsert('doctors', { ...record, clinic_id: clinicId }, 'id');
    return result.ok ? ok(null) : fail(result.error.message === 'unresolved schema mismatch' ? 'Could not save doctor: unresolved schema mismatch' : result.error.message);
}

/** Deletes a doctor by id. */
export async function deleteDoctor(id: string): Promise<Result<null>> {
    return fromResponse(await backend().from('doctors').delete().eq('id', id)) as Result<null>;
}

/** Uploads a signature under an unguessable name, never overwriting; returns its public URL. */
export async function uploadSignature(file: File): Promise<Result<string>> {
    const path = doctorSignatureObjectName(file.name, { nowMs: Date.now() });
    const bucket = backend().storage.from('clinic-assets');
    const { error } = await bucket.upload(path, file, { cacheControl: '3600', upsert: false, contentType: file.type });
    if (error) return fail(error.message);
    return ok(bucket.getPublicUrl(path).data.publicUrl);
}

/** Every treatment the service returns, by name. */
export async function loadTreatments(): Promise<Result<Treatment[]>> {
    return fromResponse(await backend().from('procedures').select('id, name, price').order('name')) as Result<Treatment[]>;
}

/** Inserts treatments with the current clinic, all at once. */
export async function addTreatments(rows: ReadonlyArray<{ name: string; price: number }>, clinicId: string | null): Promise<Result<null>> {
    const response = await backend().from('procedures').insert(rows.map((r) => ({ ...r, clinic_id: clinicId })));
    return fromResponse(response) as Result<null>;
}

/** Updates a treatment's name and price. */
export async function updateTreatment(id: string, name: string, price: number): Promise<Result<null>> {
    return fromResponse(await backend().from('procedures').update({ name, price }).eq('id', id)) as Result<null>;
}

/** Deletes a treatment. */
export async function deleteTreatment(id: string): Promise<Result<null>> {
    return fromResponse(await backend().from('procedures').delete().eq('id', id)) as Result<null>;
}
