// Doctors and treatments rules: the shown Doctor ID, the saved record and the treatments CSV.

/** "DOC" and the one-based list position padded to three digits. */
export const doctorCode = (index: number): string => `DOC${String(index + 1).padStart(3, '0')}`;

/** The dialog's fields as typed. */
export type DoctorFields = {
    name: string;
    specialization: string;
    gender: string;
    qualification: string;
    experience: string;
    registration: string;
    phone: string;
    email: string;
    bio: string;
    signatureUrl: string | null;
    photoUrl: string | null;
};

const trimmedOrNull = (text: string): string | null => (text.trim() === '' ? null : text.trim());

/** The `doctors` record a save writes (without `clinic_id`). */
export function doctorRecord(f: DoctorFields): Record<string, unknown> {
    return {
        name: f.name.trim(),
        specialization: f.specialization.trim(),
        signature_url: f.signatureUrl,
        photo_url: f.photoUrl,
        phone: trimmedOrNull(f.phone),
        email: trimmedOrNull(f.email),
        qualification: trimmedOrNull(f.qualification),
        registration_number: trimmedOrNull(f.registration),
        experience_years: f.experience.trim() === '' ? null : Number(f.experience),
        bio: trimmedOrNull(f.bio),
        gender: f.gender === '' ? null : f.gender,
    };
}

/** A price as typed: the number, else 0. */
export const priceOf = (text: string): number => {
    const value = Number.parseFloat(text);
    return Number.isFinite(value) ? value : 0;
};

/** The treatments of an import file: header skipped, each line split at commas into name, price. */
export function treatmentLines(text: string): Array<{ name: string; price: number }> {
    const lines = text.split(/\r?\n/).map((l) => l.trim()).filter((l) => l !== '');
    return lines.slice(1).map((line) => {
        const [name = '', price = ''] = line.split(',');
        return { name: name.trim(), price: priceOf(price.trim()) };
    });
}

/** Signature uploads larger than this are refused. */
export const MAX_SIGNATURE_BYTES = 6 * 1024 * 1024;

/** The message for a chosen signature file that cannot be used, or null. */
export function signatureProblem(file: { type: string; size: number }): string | null {
    if (!file.type.startsWith('image/')) return 'Please select an image file.';
    if (file.size > MAX_SIGNATURE_BYTES) return 'Image must be 6 MB or smaller.';
    return null;
}
