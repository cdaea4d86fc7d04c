import { describe, expect, it } from 'vitest';
import { clickToChatUrl, keptPhone, phoneDigits, prefixedPhone, whatsappNumber } from './phone';
import { sharedCases } from './sharedCases';

describe('phone rules (normalised form shared with the server)', () => {
    it.each(sharedCases.phone.map((entry) => [entry.phone, entry] as const))(
        '"%s"',
        (phone, entry) => {
            expect(whatsappNumber(phone)).toBe(entry.whatsapp);
            expect(keptPhone(phone)).toBe(entry.kept);
            expect(phoneDigits(phone)).toBe(entry.digits);
            expect(prefixedPhone(phone)).toBe(entry.prefixed);
        },
    );
});

describe('click-to-chat address', () => {
    it('puts the phone in the path and the encoded text in the query', () => {
        const text =
            "Hi Asha, we've received your payment of ₹1,500.00 (receipt R-1) for invoice INV-1. " +
            'Thank you!';
        const url = clickToChatUrl('919876543210', text);
        expect(url.startsWith('https://wa.me/919876543210?text=')).toBe(true);
        expect(new URL(url).searchParams.get('text')).toBe(text);
    });

    it('keeps "&", "#", "+" and line breaks inside the text', () => {
        const text = 'Tom & Jerry #1 + 2\nhttps://example.test/consent/abc?x=1';
        expect(new URL(clickToChatUrl('91', text)).searchParams.get('text')).toBe(text);
    });
});
