// The clinic slug of the public booking address.

/**
 * The plain slug: lower-cased and trimmed, each run of anything but a-z and 0-9 as "-", no outer
 * "-"; "clinic" when nothing is left.
 */
export function clinicSlug(name: string): string {
    const slug = name
        .trim()
        .toLowerCase()
        .replace(/[^a-z0-9]+/g, '-')
        .replace(/^-+|-+$/g, '');
    return slug === '' ? 'clinic' : slug;
}

/** The slug with "-" and the first 6 characters of the clinic id appended, as given at sign-up. */
export function clinicSlugWithSuffix(name: string, clinicId: string): string {
    return `${clinicSlug(name)}-${clinicId.slice(0, 6)}`;
}
