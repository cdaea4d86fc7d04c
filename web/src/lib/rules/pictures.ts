// Which picture stands for a doctor or a patient: a photo, a default picture, or an initial.

/** A picture address, or the letter shown in its place. */
export type Picture = { kind: 'image'; src: string } | { kind: 'initial'; letter: string };

/** The gender word read the way pictures read it: trimmed and lower-cased, "m"/"f" accepted. */
function genderOf(gender: string | null | undefined): 'male' | 'female' | null {
    const word = (gender ?? '').trim().toLowerCase();
    if (word === 'male' || word === 'm') return 'male';
    if (word === 'female' || word === 'f') return 'female';
    return null;
}

/** The upper-cased first letter of a name, or "?". */
function initialOf(name: string | null | undefined): Picture {
    const letter = (name ?? '').trim().charAt(0).toUpperCase();
    return { kind: 'initial', letter: letter === '' ? '?' : letter };
}

/** A doctor's picture: the photo, else the male or female doctor picture, else the initial. */
export function doctorPicture(doctor: {
    photo_url?: string | null;
    gender?: string | null;
    name?: string | null;
}): Picture {
    if (doctor.photo_url) return { kind: 'image', src: doctor.photo_url };
    const gender = genderOf(doctor.gender);
    if (gender === 'male') return { kind: 'image', src: '/assets/images/doctor_male.png' };
    if (gender === 'female') return { kind: 'image', src: '/assets/images/doctor_female.png' };
    return initialOf(doctor.name);
}

/** A patient's avatar: the man or woman picture by gender, else the initial. */
export function patientPicture(patient: { gender?: string | null; name?: string | null }): Picture {
    const gender = genderOf(patient.gender);
    if (gender === 'male') return { kind: 'image', src: '/assets/images/man.png' };
    if (gender === 'female') return { kind: 'image', src: '/assets/images/woman.png' };
    return initialOf(patient.name);
}
