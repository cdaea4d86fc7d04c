import { describe, expect, it } from 'vitest';
import { locationFor, pathFor, topScreenFor, type Location } from './routes';
import { planNavigate, planOpenPatient, replacementFor } from './navigation';
import { installBannerVariant } from './install';

const at = (page: Location['page'], section: Location['section'] = null, patientId: string | null = null): Location => ({ page, section, patientId });

describe('top-level screen by path', () => {
    it.each([
        ['/book/smile-dental/extra', { kind: 'booking', slug: 'smile-dental' }],
        ['/consent/tok123', { kind: 'consent', token: 'tok123' }],
        ['/signup', { kind: 'signup' }],
        ['/login', { kind: 'login' }],
        ['/login/', { kind: 'workspace' }],
        ['/home', { kind: 'workspace' }],
        ['/', { kind: 'workspace' }],
    ])('%s', (path, screen) => {
        expect(topScreenFor(path)).toEqual(screen);
    });
});

describe('workspace state from a path, and the address that names it', () => {
    it.each([
        ['/home', at('dashboard'), '/home'],
        ['/appointment', at('appointments'), '/appointment'],
        ['/patients', at('patients'), '/patients'],
        ['/patients/', at('patients'), '/patients'],
        ['/patients/p-1/extra', at('patients', null, 'p-1'), '/patients/p-1'],
        ['/expenses', at('finance'), '/finance'],
        ['/marketing', at('marketing'), '/marketing/reviews'],
        ['/marketing/reviews', at('marketing'), '/marketing/reviews'],
        ['/admin', at('settings'), '/admin'],
        ['/admin/STAFF', at('settings', 'staff'), '/admin/staff'],
        ['/admin/practice-settings/Diagnosis', at('settings', 'diagnosis'), '/admin/practice-settings/diagnosis'],
        ['/admin/nothing-here', at('settings'), '/admin'],
        ['/administrator', at('settings'), '/admin'],
        ['/ADMIN/STAFF', at('dashboard'), '/home'],
        ['/wallet-return?order=1', at('settings', 'notifications'), '/admin/notifications'],
        ['/no-such-page', at('dashboard'), '/home'],
        ['/', at('dashboard'), '/home'],
    ])('%s', (path, location, address) => {
        expect(locationFor(path.split('?')[0] ?? path)).toEqual(location);
        expect(pathFor(location)).toBe(address);
    });

    it('gives the doctors page no address of its own', () => {
        expect(pathFor(at('doctors'))).toBeNull();
        expect(replacementFor(at('doctors'), { path: '/finance', search: '' })).toBeNull();
    });

    it('replaces an address only when it differs or carries a query', () => {
        expect(replacementFor(at('finance'), { path: '/finance', search: '' })).toBeNull();
        expect(replacementFor(at('finance'), { path: '/finance', search: '?x=1' })).toBe('/finance');
        expect(replacementFor(at('finance'), { path: '/expenses', search: '' })).toBe('/finance');
    });
});

describe('navigation steps', () => {
    it('pushes the section path for settings with a section, else the page path', () => {
        expect(planNavigate('settings', 'treatments', '/home')).toEqual({ next: at('settings', 'treatments'), push: '/admin/treatments' });
        expect(planNavigate('settings', 'clinic_details', '/home')).toEqual({ next: at('settings', 'clinic_details'), push: '/admin' });
        expect(planNavigate('settings', null, '/finance')).toEqual({ next: at('settings'), push: '/admin' });
    });

    it('clears the section on other pages and the patient on patients', () => {
        expect(planNavigate('finance', 'staff', '/admin/staff')).toEqual({ next: at('finance'), push: '/finance' });
        expect(planNavigate('patients', null, '/patients/p-1')).toEqual({ next: at('patients'), push: '/patients' });
    });

    it('keeps the current address when opening Doctors', () => {
        expect(planNavigate('doctors', null, '/finance')).toEqual({ next: at('doctors'), push: '/finance' });
    });

    it('pushes a patient address only when it changes', () => {
        expect(planOpenPatient('p-2', '/patients')).toEqual({ next: at('patients', null, 'p-2'), push: '/patients/p-2' });
        expect(planOpenPatient(null, '/patients/p-2')).toEqual({ next: at('patients'), push: '/patients' });
        expect(planOpenPatient('p-2', '/patients/p-2')).toBeNull();
    });
});

describe('install banner variant', () => {
    const base = { standalone: false, dismissed: false, hasPrompt: false, userAgent: 'Mozilla/5.0 (Linux; Android 14)' };
    it.each([
        [{}, 'none'],
        [{ hasPrompt: true }, 'prompt'],
        [{ userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)' }, 'apple'],
        [{ userAgent: 'Mozilla/5.0 (iPad)', hasPrompt: true }, 'prompt'],
        [{ hasPrompt: true, standalone: true }, 'none'],
        [{ hasPrompt: true, dismissed: true }, 'none'],
    ])('%o shows %s', (change, variant) => {
        expect(installBannerVariant({ ...base, ...change })).toBe(variant);
    });
});
