import { describe, expect, test } from 'vitest';
import { exportCsv, importRecord, neutralise, parseCsv, readImport } from './csv';
import type { Patient } from './rules';

const hostile = ['=HYPERLINK("http://x")', '+91 98', '-2+3', '@SUM(A1)', 'Rao, "Doc"', 'line\nbreak', 'plain'];

describe('export', () => {
    test('every cell is quoted, quotes doubled and formula starts neutralised', () => {
        const p = { id: 'a', name: '=cmd|calc', gender: null, age: 7, phone: '9876543210', treatment: 'Rao, "RCT"', registered_at: null, created_at: '2024-03-02T10:00:00Z' } as unknown as Patient;
        const text = exportCsv([p], new Map([['a', '10001']]));
        expect(text.split('\n')[1]).toBe(`"10001","'=cmd|calc","","7","9876543210","Rao, ""RCT""","2024-03-02"`);
    });

    test.each(hostile)('%j survives a round trip', (cell) => {
        const p = { id: 'a', name: cell, gender: 'male', age: null, phone: '1', treatment: cell, registered_at: null, created_at: '' } as unknown as Patient;
        const [, row] = parseCsv(exportCsv([p], new Map()));
        expect(row[1]).toBe(cell.trim());
        expect(row[5]).toBe(cell.trim());
    });

    test('only formula starts are neutralised', () => {
        expect(hostile.map(neutralise).map((c) => c.startsWith("'"))).toEqual([true, true, true, true, false, false, false]);
    });
});

describe('import', () => {
    test('headers are found by exact name or by containment', () => {
        const read = readImport('Name,Mobile Phone,Date Registered,Gender\r\n"Rao, Asha",98765-43210,2024-01-02,Female\n\nBo,987654321,,\n');
        expect(read).toEqual({
            ok: true,
            rows: [
                { name: 'Rao, Asha', phone: '9876543210', gender: 'Female', age: '', treatment: '', registered: '2024-01-02', ready: true },
                { name: 'Bo', phone: '987654321', gender: '', age: '', treatment: '', registered: '', ready: false },
            ],
        });
    });

    test.each([
        ['Name,Phone\n', 'No patient rows found in this file.'],
        ['Full name,Phone\nA,9876543210', 'CSV must include "Name" and "Phone Number" columns. Download the template to see the expected headers.'],
    ])('%j is refused', (text, message) => {
        expect(readImport(text)).toEqual({ ok: false, message });
    });

    test('two quotes inside quotes give one', () => {
        expect(parseCsv('"say ""hi""",x')).toEqual([['say "hi"', 'x']]);
    });

    test('empty treatment and age 0 are stored as null', () => {
        expect(importRecord({ name: 'A', phone: '9876543210', gender: '', age: '0', treatment: '', registered: '', ready: true })).toEqual({
            name: 'A', phone: '9876543210', age: null, gender: null, treatment: null, registered_at: null,
        });
    });
});
