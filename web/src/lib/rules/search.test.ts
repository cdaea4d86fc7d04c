import { describe, expect, it } from 'vitest';
import { anyColumnContains, containsPattern, escapeLike, quoteFilterValue } from './search';

describe('literal substring search', () => {
    it.each([
        ['ram', 'ram'],
        ['50%', '50\\%'],
        ['a_b', 'a\\_b'],
        ['C:\\x', 'C:\\\\x'],
        ['a*b', 'a_b'],
    ])('escapes %s as %s', (text, escaped) => {
        expect(escapeLike(text)).toBe(escaped);
    });

    it('wraps the escaped text in % for ilike', () => {
        expect(containsPattern('98_7')).toBe('%98\\_7%');
    });

    it('quotes values so commas, dots, colons and brackets stay inside one value', () => {
        expect(quoteFilterValue('Rao, K. (Dr.)')).toBe('"Rao, K. (Dr.)"');
        expect(quoteFilterValue('say "hi" \\ bye')).toBe('"say \\"hi\\" \\\\ bye"');
    });

    it('builds the or=(...) body over several columns', () => {
        expect(anyColumnContains(['name', 'phone'], 'Rao, 5%')).toBe(
            'name.ilike."%Rao, 5\\\\%%",phone.ilike."%Rao, 5\\\\%%"',
        );
    });
});
