// Storage object names of uploads: safe file names, the time prefix, an unguessable random part.

/** Characters of a random token: lower-case letters and digits (base 32). */
const tokenAlphabet = 'abcdefghijklmnopqrstuvwxyz234567';
/** 15 random bytes give 120 bits, written as 24 characters of 5 bits each. */
const tokenBytes = 15;

/** Random bytes from the platform's cryptographic generator. */
export type RandomBytes = (count: number) => Uint8Array;

const cryptoBytes: RandomBytes = (count) => crypto.getRandomValues(new Uint8Array(count));

/** A 24-character token of lower-case letters and digits carrying 120 random bits. */
export function randomToken(randomBytes: RandomBytes = cryptoBytes): string {
    const bytes = randomBytes(tokenBytes);
    let bits = 0;
    let pending = 0;
    let token = '';
    for (const byte of bytes) {
        pending = (pending << 8) | byte;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            token += tokenAlphabet[(pending >> bits) & 31];
        }
        pending &= (1 << bits) - 1;
    }
    return token;
}

/** The file name with each character other than letters, digits, ".", "_" and "-" as "-". */
export function safeFileName(name: string): string {
    return name.replace(/[^A-Za-z0-9._-]/g, '-');
}

/** The text after the file name's last ".", kept to letters and digits; "" when there is none. */
export function fileExtension(name: string): string {
    const dot = name.lastIndexOf('.');
    return dot < 0 ? '' : name.slice(dot + 1).replace(/[^A-Za-z0-9]/g, '');
}

/** What every object name is built from: the upload time and the random part. */
export type UploadStamp = { nowMs: number; token?: string };

/** "{milliseconds}-{random}", the unguessable start of every clinical object name. */
function stamp({ nowMs, token }: UploadStamp): string {
    return `${Math.trunc(nowMs)}-${token ?? randomToken()}`;
}

/** "{stamp}.{extension}" (no dot without an extension). */
function withExtension(start: string, fileName: string): string {
    const extension = fileExtension(fileName);
    return extension === '' ? start : `${start}.${extension}`;
}

/** Imaging and documents tabs (buckets `xrays`, `documents`): "{ms}-{random}.{extension}". */
export function mediaObjectName(fileName: string, at: UploadStamp): string {
    return withExtension(stamp(at), fileName);
}

/** Case-paper scans (bucket `xrays`): "{patient id}/{ms}-{random}-{safe name}". */
export function scanObjectName(patientId: string, fileName: string, at: UploadStamp): string {
    return `${safeFileName(patientId)}/${stamp(at)}-${safeFileName(fileName)}`;
}

/** Doctor signatures (bucket `clinic-assets`): "doctor-signatures/{ms}-{random}-{safe name}". */
export function doctorSignatureObjectName(fileName: string, at: UploadStamp): string {
    return `doctor-signatures/${stamp(at)}-${safeFileName(fileName)}`;
}

/** A staff photo or signature: "staff-photos/{id}-{ms}-{random}-{name}", or "staff-signatures/". */
export function staffObjectName(
    kind: 'photo' | 'signature',
    staffId: string,
    fileName: string,
    at: UploadStamp,
): string {
    const folder = kind === 'photo' ? 'staff-photos' : 'staff-signatures';
    return `${folder}/${safeFileName(staffId)}-${stamp(at)}-${safeFileName(fileName)}`;
}

/** Clinic branding (bucket `clinic-branding`, public by design): "logo-{ms}.{extension}". */
export function brandingObjectName(
    kind: 'logo' | 'favicon',
    fileName: string,
    nowMs: number,
): string {
    return withExtension(`${kind}-${Math.trunc(nowMs)}`, fileName);
}
