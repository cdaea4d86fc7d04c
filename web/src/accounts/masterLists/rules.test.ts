import { describe, expect, test } from 'vitest';
import { discoverColumns, groupByCategory, itemsFrom, missesColumn, noNameColumn } from './rules';

describe('column discovery', () => {
    test.each([
        [{ id: '1', advice: 'Rinse', clinic_id: 'c' }, { name: 'advice', description: null, category: null }],
        [{ id: '1', title: 'Pain', notes: 'n', heading: 'h' }, { name: 'title', description: 'notes', category: 'heading' }],
        [{ id: '1', user_id: 'u', phrase: 'Swelling', count: 2 }, { name: 'phrase', description: null, category: null }],
        [{ id: '1', created_at: 'x', n: 3 }, { name: null, description: null, category: null }],
    ])('%j gives %j', (row, map) => {
        expect(discoverColumns(row)).toEqual(map);
    });
});

test('items are named through the map, empty names dropped, sorted', () => {
    const rows = [{ id: '2', advice: 'rinse' }, { id: '1', advice: 'Brush' }, { id: '3', advice: '' }];
    expect(itemsFrom(rows, { name: 'advice', description: null, category: null }).map((i) => i.name)).toEqual(['Brush', 'rinse']);
});

test('groups: known categories in order, others alphabetically, the fallback last', () => {
    const items = ['Zeta', '', 'Sensitivity & Appearance', 'Alpha', 'Bacterial & Infectious', '  '].map((category) => ({ category }));
    expect(groupByCategory(items, 'Uncategorized').map(([k, v]) => [k, v.length])).toEqual([
        ['Bacterial & Infectious', 1], ['Sensitivity & Appearance', 1], ['Alpha', 1], ['Zeta', 1], ['Uncategorized', 2],
    ]);
});

test.each([
    [{ code: 'PGRST204', message: 'x' }, true],
    [{ message: 'column "title" does not exist' }, true],
    [{ message: "Could not find the 'title' column" }, true],
    [{ message: 'column "other" does not exist' }, false],
    [{ code: '23502', message: 'null value in column "title"' }, false],
])('missing-column test %j', (error, missing) => {
    expect(missesColumn(error, 'title')).toBe(missing);
});

test('the no-name-column message lists the eight candidates', () => {
    expect(noNameColumn('complaints')).toBe(
        'Could not determine the name column for "complaints". None of the expected column names (name, title, label, text, item, item_name, advice, value) exist on this table.',
    );
});
