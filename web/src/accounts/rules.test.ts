import { describe, expect, it } from 'vitest';
import { branchEntries, displayName, initialOf, keepSixDigits, maskPhone } from './rules';
import { locationLinkFor, ongoingCourse } from './bookingsApi';

describe('master-password fields and masked phone', () => {
    it.each([
        ['abc', ''],
        ['12 34 56', '123456'],
        ['1234567', '123456'],
        ['９8a7', '87'],
    ])('keepSixDigits(%j) = %j', (typed, kept) => {
        expect(keepSixDigits(typed)).toBe(kept);
    });

    it.each([
        ['9876543210', '••••••3210'],
        ['+91 98765 43210', '••••••••3210'],
        ['123', '123'],
        ['', 'your number'],
        [null, 'your number'],
    ])('maskPhone(%j) = %j', (phone, masked) => {
        expect(maskPhone(phone)).toBe(masked);
    });
});

describe('branch entries', () => {
    const clinics = [
        { id: 'b2', name: 'Zeta', parent_clinic_id: 'root' },
        { id: 'b1', name: 'Alpha', parent_clinic_id: 'root' },
        { id: 'root', name: 'Main', parent_clinic_id: null },
        { id: 'b3', name: null, parent_clinic_id: 'root' },
    ];
    const settings = [
        { clinic_id: 'root', clinic_name: 'Smile Dental', logo_url: null, address: 'MG Road' },
        { clinic_id: 'b2', clinic_name: 'Beta Branch', logo_url: 'https://x/logo.png', address: '' },
    ];

    it('lists the root first, then branches by name, with settings names winning', () => {
        const entries = branchEntries(clinics, settings, 'b2');
        expect(entries.map((e) => e.name)).toEqual(['Smile Dental', 'Alpha', 'Beta Branch', 'Clinic']);
        expect(entries.map((e) => e.isCurrent)).toEqual([false, false, true, false]);
        expect(entries[0]).toMatchObject({ isRoot: true, address: 'MG Road' });
        expect(entries[2]).toMatchObject({ address: null, logoUrl: 'https://x/logo.png' });
    });
});

describe('display names', () => {
    it.each([
        ['Meera', true, 'm@x.in', 'Dr. Meera', 'D'],
        ['Ravi', false, 'r@x.in', 'Ravi', 'R'],
        [null, true, 'owner@x.in', 'owner@x.in', 'O'],
        [null, false, null, 'Account', 'A'],
    ])('%j (clinical %j)', (staff, clinical, email, name, initial) => {
        expect(displayName(staff, clinical, email)).toBe(name);
        expect(initialOf(name)).toBe(initial);
    });
});

describe('appointment drawer rules', () => {
    it('finds the ongoing course in the newest case paper that has an unfinished procedure', () => {
        const papers = [
            { dental_chart: [{ procedure: 'Scaling', planStatus: 'completed' }, { tooth: 11 }] },
            { dental_chart: null },
            { dental_chart: [{ procedure: 'Root canal', planStatus: 'planned' }, { procedure: 'Crown' }] },
        ];
        expect(ongoingCourse(papers)).toBe('Root canal');
        expect(ongoingCourse([{ dental_chart: [{ procedure: 'X', planStatus: 'completed' }] }])).toBeNull();
    });

    it('links to the clinic map, else a maps search for the address, else nothing', () => {
        const card = { logo_url: null, clinic_name: 'C', phone: null, address: 'MG Road, Pune', location_link: null };
        expect(locationLinkFor({ ...card, location_link: 'https://maps.example/x' })).toBe('https://maps.example/x');
        expect(locationLinkFor(card)).toBe('https://www.google.com/maps/search/?api=1&query=MG%20Road%2C%20Pune');
        expect(locationLinkFor({ ...card, address: null })).toBe('');
    });
});
