import { describe, expect, it } from 'vitest';
import { missingColumn, tolerantWrite } from './tolerant';
import type { AppError } from './result';

type Reply = { data: unknown; error: AppError | null };

/** A fake table that knows only some columns and answers like PostgREST does. */
function tableKnowing(columns: string[], style: 'pgrst' | 'pg') {
    const seen: string[][] = [];
    const attempt = async (row: Record<string, unknown>): Promise<Reply> => {
        seen.push(Object.keys(row));
        const unknown = Object.keys(row).find((k) => !columns.includes(k));
        if (!unknown) return { data: [row], error: null };
        return style === 'pgrst'
            ? { data: null, error: { code: 'PGRST204', message: `Could not find the '${unknown}' column of 'doctors' in the schema cache` } }
            : { data: null, error: { code: '42703', message: `column "${unknown}" of relation "doctors" does not exist` } };
    };
    return { attempt, seen };
}

describe('schema-tolerant writes', () => {
    it.each(['pgrst', 'pg'] as const)('drops each missing column reported in %s style and retries', async (style) => {
        const table = tableKnowing(['name', 'phone'], style);
        const result = await tolerantWrite({ name: 'A', photo: 'x', phone: '1', bio: 'b' }, table.attempt);
        expect(result).toEqual({ ok: true, value: [{ name: 'A', phone: '1' }] });
        expect(table.seen).toEqual([['name', 'photo', 'phone', 'bio'], ['name', 'phone', 'bio'], ['name', 'phone']]);
    });

    it('returns other errors as they are', async () => {
        const result = await tolerantWrite({ name: 'A' }, async () => ({ data: null, error: { code: '23505', message: 'duplicate key value' } }));
        expect(result).toEqual({ ok: false, error: { code: '23505', message: 'duplicate key value' } });
    });

    it('fails with "unresolved schema mismatch" when the service keeps naming columns it was not sent', async () => {
        const attempt = async (row: Record<string, unknown>): Promise<Reply> => {
            const first = Object.keys(row)[0];
            return { data: null, error: { code: 'PGRST204', message: first ? `Could not find the '${first}' column` : `column "x" does not exist` } };
        };
        const result = await tolerantWrite({ a: 1, b: 2 }, attempt);
        expect(result.ok ? null : result.error.message).toBe('unresolved schema mismatch');
    });

    it('names the missing key only when the message names it', () => {
        expect(missingColumn({ code: '42703', message: 'column doctors.photo_url does not exist' }, { photo_url: 1, name: 2 })).toBe('photo_url');
        expect(missingColumn({ message: 'column "bio" does not exist' }, { bio: 1 })).toBe('bio');
        expect(missingColumn({ code: '42703', message: 'column "zzz" does not exist' }, { bio: 1 })).toBeNull();
        expect(missingColumn({ code: '23505', message: "duplicate 'bio'" }, { bio: 1 })).toBeNull();
    });
});
