// The patient form: its state, the checks in their order, the age rule and the record written.

/** The `PatientForm` dialog's state. */
export type PatientFormState = {
    name: string;
    phone: string;
    age: string;
    useDob: boolean;
    dob: string;
    gender: string;
    address: string;
    registered: string;
    treatment: string;
    referredBy: string;
    bloodGroup: string;
    allergies: string;
    medicalHistory: string;
    notes: string;
};

/** Digits only, at most 10, as the phone field keeps them. */
export const phoneInput = (text: string): string => text.replace(/\D/g, '').slice(0, 10);

/** Age in whole years on `today` for a "YYYY-MM-DD" birth date; null when unreadable or negative. */
export function ageFromBirth(dob: string, today: Date): number | null {
    const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(dob);
    if (!match) return null;
    const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
    let age = today.getFullYear() - year;
    const m = today.getMonth() + 1;
    if (m < month || (m === month && today.getDate() < day)) age -= 1;
    return age < 0 ? null : age;
}

/** The first failing check's message, or null when the form may be saved. */
export function formProblem(f: PatientFormState, creating: boolean, rootKnown: boolean, today: Date): string | null {
    if (creating && !rootKnown) return 'Still loading clinic info — please wait a moment and try again.';
    if (f.name.trim() === '') return 'Name is required.';
    if (f.phone.length !== 10) return 'Phone number must be exactly 10 digits.';
    if (f.gender === '') return 'Please select a gender.';
    if (f.address.trim() === '') return 'Address is required.';
    if (f.useDob && f.dob === '') return 'Please pick a date of birth.';
    if (!f.useDob && (f.age.trim() === '' || Number.isNaN(Number(f.age)))) return 'Age is required.';
    const age = formAge(f, today);
    if (age === null || age < 0 || age > 120) return 'Age must be between 0 and 120.';
    return null;
}

/** The age the form stands for. */
function formAge(f: PatientFormState, today: Date): number | null {
    if (f.useDob) return ageFromBirth(f.dob, today);
    const whole = Number.parseInt(f.age, 10);
    return Number.isNaN(whole) ? null : whole;
}

const orNull = (text: string): string | null => (text.trim() === '' ? null : text.trim());

/** A chosen "YYYY-MM-DD" as that day at 00:00 UTC, or null. */
export const dayStamp = (day: string): string | null =>
    /^\d{4}-\d{2}-\d{2}$/.test(day) ? `${day}T00:00:00.000Z` : null;

/** The record written for a valid form (without `clinic_id`). */
export function patientRecord(f: PatientFormState, today: Date): Record<string, unknown> {
    return {
        name: f.name.trim(),
        phone: f.phone,
        age: formAge(f, today),
        ...(f.useDob ? { date_of_birth: f.dob } : {}),
        gender: f.gender,
        address: f.address.trim(),
        treatment: f.treatment.trim() || 'General',
        registered_at: dayStamp(f.registered),
        referred_by: orNull(f.referredBy),
        blood_group: orNull(f.bloodGroup),
        allergies: orNull(f.allergies),
        medical_history: orNull(f.medicalHistory),
        notes: orNull(f.notes),
    };
}

/** A local "YYYY-MM-DD" for a date. */
export const isoDay = (d: Date): string =>
    `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;

/** An empty form with today as the registration date. */
export function emptyForm(today: Date): PatientFormState {
    return {
        name: '', phone: '', age: '', useDob: false, dob: '', gender: '', address: '',
        registered: isoDay(today), treatment: '', referredBy: '', bloodGroup: '',
        allergies: '', medicalHistory: '', notes: '',
    };
}

/** The form for editing an existing record. */
export function formFor(p: {
    name: string; phone: string | null; age: number | null; date_of_birth: string | null;
    gender: string | null; address: string | null; registered_at: string | null; created_at: string;
    treatment: string | null; referred_by: string | null; blood_group: string | null;
    allergies: string | null; medical_history: string | null; notes: string | null;
}): PatientFormState {
    return {
        name: p.name, phone: phoneInput(p.phone ?? ''), age: p.age === null ? '' : String(p.age),
        useDob: Boolean(p.date_of_birth), dob: p.date_of_birth ?? '', gender: (p.gender ?? '').toLowerCase(),
        address: p.address ?? '', registered: (p.registered_at ?? '').slice(0, 10),
        treatment: p.treatment ?? '', referredBy: p.referred_by ?? '', bloodGroup: p.blood_group ?? '',
        allergies: p.allergies ?? '', medicalHistory: p.medical_history ?? '', notes: p.notes ?? '',
    };
}
