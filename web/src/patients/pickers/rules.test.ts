import { expect, test } from 'vitest';
import { catalogueMatches, conditionGroups, detectCatalogueColumns, hasValue } from './rules';

test.each([
    [{ id: 1, procedure_name: 'RCT', fee: 10 }, { name: 'procedure_name', price: 'fee' }],
    [{ id: 1, code: 'X1', cost: 5 }, { name: 'code', price: 'cost' }],
    [{ id: 1, n: 2 }, { name: 'name', price: null }],
])('catalogue columns of %j', (row, columns) => {
    expect(detectCatalogueColumns(row)).toEqual(columns);
});

test('matches contain the text in any case, price 0 counts as none, at most 8', () => {
    const rows = Array.from({ length: 10 }, (_, i) => ({ id: `${i}`, name: `Crown ${i}`, price: i }));
    const found = catalogueMatches(rows, { name: 'name', price: 'price' }, 'CROWN');
    expect(found).toHaveLength(8);
    expect(found[0]).toEqual({ id: '0', name: 'Crown 0', price: null });
    expect(found[1].price).toBe(1);
});

test('conditions without a category come last under "Other"', () => {
    const groups = conditionGroups([
        { id: '1', name: 'a', category: '', description: '' },
        { id: '2', name: 'b', category: 'Zeta', description: '' },
        { id: '3', name: 'c', category: 'Gum & Supporting Structures', description: '' },
    ]);
    expect(groups.map(([g]) => g)).toEqual(['Gum & Supporting Structures', 'Zeta', 'Other']);
});

test('adding "pain" to a list holding "Pain" finds it already there', () => {
    expect(hasValue(['Pain'], 'pain')).toBe(true);
});
