// The master password's backend calls: the server checks and saves it, the browser never hashes it.
import { backend } from '../lib/backend';
import { fail, fromResponse, ok, type Result } from '../lib/result';

/** The settings fields the master-password screens read. */
export type SecurityRow = {
    id: string;
    master_password_set: boolean | null;
    onboarding_dismissed: boolean | null;
    phone: string | null;
    recovery_phone: string | null;
};

/** Browser-session flag set once the dashboard's unlock was passed. */
export const VERIFIED_FLAG = 'master_password_verified';

/** Reads the clinic's settings row (the first one the service returns). */
export async function readSecurityRow(): Promise<SecurityRow | null> {
    const { data } = await backend()
        .from('clinic_settings')
        .select('id, master_password_set, onboarding_dismissed, phone, recovery_phone')
        .limit(1);
    return (data?.[0] as SecurityRow | undefined) ?? null;
}

/** Asks the server whether the code is right; a right code also grants guarded deletes briefly. */
export async function verifyMasterPassword(code: string): Promise<Result<boolean>> {
    const response = fromResponse(await backend().rpc('verify_master_password', { code }));
    return response.ok ? ok(response.value === true) : response;
}

/** Saves a new master password with the proof that the WhatsApp code was verified. */
export async function saveMasterPassword(code: string, verificationToken: string): Promise<Result<null>> {
    const { error } = await backend().rpc('set_master_password', {
        p_code: code,
        p_verification_token: verificationToken,
    });
    return error ? fail(error.message) : ok(null);
}

/** Marks the first-run set-up as dismissed on the row. */
export async function dismissOnboarding(id: string): Promise<void> {
    await backend().from('clinic_settings').update({ onboarding_dismissed: true }).eq('id', id);
}
