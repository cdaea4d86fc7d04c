import { describe, expect, test } from 'vitest';
import { parseColumns, defaultColumns, visibleInOrder } from './columns';
import { ageFromBirth, emptyForm, formProblem, patientRecord } from './form';
import { lastVisits, matchesFilters, noFilters, patientIdAt, relativeAge, searchKeys, selectRows, type Filters, type Patient, type View } from './rules';

const patient = (over: Partial<Patient>): Patient => ({
    id: 'p', name: 'Asha Rao', phone: '9876543210', age: 30, date_of_birth: null, gender: 'female',
    address: 'MG Road, Pune', treatment: 'General', registered_at: null, referred_by: null, blood_group: null,
    allergies: null, medical_history: null, notes: null, created_at: '2024-01-01T00:00:00Z', ...over,
});

describe('Patient ID', () => {
    test.each([[0, '10001'], [9, '100010'], [99, '1000100']])('position %i shows %s', (index, id) => {
        expect(patientIdAt(index)).toBe(id);
    });
});

describe('filters and presets', () => {
    // Wednesday 15 May 2024, 10:00 local time.
    const now = new Date(2024, 4, 15, 10, 0);
    const at = (y: number, m: number, d: number, h = 12) => new Date(y, m, d, h).toISOString();
    const cases: Array<[Filters['preset'], string, boolean]> = [
        ['today', at(2024, 4, 15, 0), true],
        ['today', at(2024, 4, 14, 23), false],
        ['yesterday', at(2024, 4, 14), true],
        ['last7', at(2024, 4, 9, 0), true],
        ['last7', at(2024, 4, 8, 23), false],
        ['last30', at(2024, 3, 16, 0), true],
        ['last30', at(2024, 3, 15, 23), false],
        ['thisMonth', at(2024, 4, 1, 0), true],
        ['thisMonth', at(2024, 4, 16, 1), false],
        ['lastMonth', at(2024, 3, 1, 0), true],
        ['lastMonth', at(2024, 4, 1, 0), false],
    ];
    test.each(cases)('%s holds %s: %s', (preset, when, expected) => {
        expect(matchesFilters(patient({ registered_at: when }), { ...noFilters, preset }, now)).toBe(expected);
    });

    test('custom range includes the whole "to" day and either end may be empty', () => {
        const f = { ...noFilters, preset: 'custom' as const, from: '2024-05-01', to: '2024-05-10' };
        expect(matchesFilters(patient({ registered_at: new Date(2024, 4, 10, 23, 59, 59, 999).toISOString() }), f, now)).toBe(true);
        expect(matchesFilters(patient({ registered_at: new Date(2024, 4, 11).toISOString() }), f, now)).toBe(false);
        expect(matchesFilters(patient({ registered_at: at(2020, 0, 1) }), { ...f, from: '' }, now)).toBe(true);
    });

    test('registered_at falls back to created_at; an unreadable date fails every preset', () => {
        expect(matchesFilters(patient({ created_at: at(2024, 4, 15) }), { ...noFilters, preset: 'today' }, now)).toBe(true);
        expect(matchesFilters(patient({ registered_at: 'soon', created_at: 'soon' }), { ...noFilters, preset: 'last30' }, now)).toBe(false);
        expect(matchesFilters(patient({ registered_at: 'soon', created_at: 'soon' }), noFilters, now)).toBe(true);
    });

    test('gender compares lower-cased, treatment exactly', () => {
        expect(matchesFilters(patient({ gender: 'Female' }), { ...noFilters, gender: 'female' }, now)).toBe(true);
        expect(matchesFilters(patient({ treatment: 'RCT' }), { ...noFilters, treatment: 'rct' }, now)).toBe(false);
    });
});

describe('selecting rows', () => {
    const list = [
        patient({ id: 'a', name: 'Asha Rao', phone: '9812345678', gender: 'female' }),
        patient({ id: 'b', name: 'RAVI 100%_done', phone: '7000000000', gender: 'male' }),
        patient({ id: 'c', name: 'Meena', phone: '9000098000', gender: 'female' }),
    ];
    const onDay = new Set(['b']);
    const select = (view: View) => ids(selectRows(list, searchKeys(list), onDay, view, now));
    const view = { tab: 'all' as const, day: '2024-05-15', query: '', filters: noFilters };
    const now = new Date(2024, 4, 15);
    const ids = (rows: Patient[]) => rows.map((p) => p.id);

    test.each([
        ['98', ['a', 'c']],
        ['ra', ['a', 'b']],
        ['100%_', ['b']],
        ['%', ['b']],
        ['_', ['b']],
    ])('search %j finds %j', (query, expected) => {
        expect(select({ ...view, query })).toEqual(expected);
    });

    test("today's tab lists a patient with two visits once and ignores filters", () => {
        expect(select({ ...view, tab: 'today', filters: { ...noFilters, gender: 'female' } })).toEqual(['b']);
        expect(select({ ...view, tab: 'today', query: 'meena' })).toEqual([]);
        expect(select({ ...view, filters: { ...noFilters, gender: 'female' }, query: '98' })).toEqual(['a', 'c']);
    });

    test('last visit is the greatest date and time, missing time read as 00:00', () => {
        const latest = lastVisits([
            { id: 'b', appointments: [{ date: '2024-05-15', time: '10:00' }, { date: '2024-05-15', time: '12:00' }, { date: null, time: '13:00' }] },
            { id: 'c', appointments: [{ date: '2024-05-14', time: null }] },
            { id: 'd', appointments: [] },
        ]);
        expect(latest.get('b')).toBe('2024-05-15T12:00');
        expect(latest.get('c')).toBe('2024-05-14T00:00');
        expect(latest.has('d')).toBe(false);
    });
});

test.each([
    [30 * 60_000, 'Just now'],
    [5 * 3_600_000, '5h ago'],
    [30 * 3_600_000, 'Yesterday'],
    [3 * 86_400_000, '3 days ago'],
    [20 * 86_400_000, '2w ago'],
    [100 * 86_400_000, '3mo ago'],
    [800 * 86_400_000, '2y ago'],
])('relative age of %i ms is %s', (ago, text) => {
    expect(relativeAge(0, ago)).toBe(text);
});

describe('column set', () => {
    test.each([
        [null, defaultColumns()],
        ['', defaultColumns()],
        ['[]', defaultColumns()],
        ['not json', defaultColumns()],
        ['{"a":1}', defaultColumns()],
        ['["contact","bogus","address"]', ['contact', 'address']],
    ])('stored %j loads as %j', (stored, expected) => {
        expect(parseColumns(stored)).toEqual(expected);
    });

    test('the always-on column is shown and order is fixed', () => {
        expect(visibleInOrder(['actions', 'contact'])).toEqual(['details', 'contact', 'actions']);
    });
});

describe('patient form', () => {
    const today = new Date(2024, 4, 15);
    const valid = { ...emptyForm(today), name: ' Asha ', phone: '9876543210', age: '30', gender: 'female', address: ' Pune ' };

    test.each([
        [{ name: '  ' }, 'Name is required.'],
        [{ phone: '98765' }, 'Phone number must be exactly 10 digits.'],
        [{ gender: '' }, 'Please select a gender.'],
        [{ address: ' ' }, 'Address is required.'],
        [{ useDob: true, dob: '' }, 'Please pick a date of birth.'],
        [{ age: '' }, 'Age is required.'],
        [{ age: '121' }, 'Age must be between 0 and 120.'],
        [{ useDob: true, dob: '1904-05-15' }, null],
        [{ useDob: true, dob: '1903-05-15' }, 'Age must be between 0 and 120.'],
    ])('%j gives %s', (patch, message) => {
        expect(formProblem({ ...valid, ...patch }, false, true, today)).toBe(message);
    });

    test('creating before the clinic is known is refused first', () => {
        expect(formProblem({ ...valid, name: '' }, true, false, today)).toBe('Still loading clinic info — please wait a moment and try again.');
    });

    test('age from a birth date counts this year’s birthday only once it has come', () => {
        expect(ageFromBirth('2000-05-16', today)).toBe(23);
        expect(ageFromBirth('2000-05-15', today)).toBe(24);
        expect(ageFromBirth('2030-01-01', today)).toBeNull();
    });

    test('an empty treatment saves General and empty texts save null', () => {
        const record = patientRecord(valid, today);
        expect(record).toMatchObject({ name: 'Asha', address: 'Pune', treatment: 'General', notes: null, age: 30, registered_at: '2024-05-15T00:00:00.000Z' });
        expect('date_of_birth' in record).toBe(false);
    });
});
