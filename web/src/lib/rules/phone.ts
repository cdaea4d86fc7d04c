// Indian mobile numbers for WhatsApp: the client phone rules, the normalised form, chat links.

/** WhatsApp's public click-to-chat address. */
export const clickToChatBase = 'https://wa.me';

/** The digits of a phone text, nothing added. */
export function phoneDigits(phone: string): string {
    return phone.replace(/\D/g, '');
}

/** Whether the digits already carry the country code "91" (ten digits never do). */
function hasCountryCode(digits: string): boolean {
    return digits.startsWith('91') && digits.length !== 10;
}

/**
 * The "prefixed" rule: the digits, with "91" in front unless they already carry it. A number
 * recognised as an Indian mobile takes its normalised form, so "09876543210" and "9123456789"
 * reach the right chat.
 */
export function prefixedPhone(phone: string): string {
    const normalised = whatsappNumber(phone);
    if (normalised !== null) return normalised;
    const digits = phoneDigits(phone);
    return hasCountryCode(digits) ? digits : `91${digits}`;
}

/** The "kept" rule: the stored phone unchanged when it carries "91" already, else "prefixed". */
export function keptPhone(phone: string): string {
    return phone.startsWith('91') && hasCountryCode(phoneDigits(phone))
        ? phone
        : prefixedPhone(phone);
}

/**
 * The WhatsApp address of an Indian mobile: "91" and ten digits, read from ten digits, a leading
 * "0" and ten digits, or "91" and ten digits, with any spaces, dashes or "+"; null otherwise.
 */
export function whatsappNumber(phone: string): string | null {
    const digits = phoneDigits(phone);
    if (digits.length === 10) return `91${digits}`;
    if (digits.length === 11 && digits.startsWith('0')) return `91${digits.slice(1)}`;
    if (digits.length === 12 && digits.startsWith('91')) return digits;
    return null;
}

/** The click-to-chat link to `phone` (already in its rule's form) with a prefilled text. */
export function clickToChatUrl(phone: string, text: string): string {
    return `${clickToChatBase}/${phone}?text=${encodeURIComponent(text)}`;
}
