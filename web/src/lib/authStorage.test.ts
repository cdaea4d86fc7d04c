import { describe, expect, it } from 'vitest';
import { keepSessionForRedirect, REMEMBER_ME_KEY, sessionStorageAdapter, type KeyValueStore } from './authStorage';

class MemoryStore implements KeyValueStore {
    readonly items = new Map<string, string>();
    get length() { return this.items.size; }
    key(i: number) { return [...this.items.keys()][i] ?? null; }
    getItem(key: string) { return this.items.get(key) ?? null; }
    setItem(key: string, value: string) { this.items.set(key, value); }
    removeItem(key: string) { this.items.delete(key); }
}

const KEY = 'sb-127-auth-token';

describe('session storage adapter', () => {
    it.each([
        ['0', 'session'],
        ['1', 'local'],
        [null, 'local'],
        ['yes', 'local'],
    ])('with remember-me %j writes into %s storage only', (flag, where) => {
        const local = new MemoryStore();
        const session = new MemoryStore();
        if (flag !== null) local.setItem(REMEMBER_ME_KEY, flag);
        sessionStorageAdapter(local, session).setItem(KEY, 'token');
        expect((where === 'session' ? session : local).getItem(KEY)).toBe('token');
        expect((where === 'session' ? local : session).getItem(KEY)).toBeNull();
    });

    it('reads the chosen storage first, then session, then local; removes from both', () => {
        const local = new MemoryStore();
        const session = new MemoryStore();
        const adapter = sessionStorageAdapter(local, session);
        local.setItem(REMEMBER_ME_KEY, '1');
        session.setItem(KEY, 'from-session');
        expect(adapter.getItem(KEY)).toBe('from-session');
        local.setItem(KEY, 'from-local');
        expect(adapter.getItem(KEY)).toBe('from-local');
        local.setItem(REMEMBER_ME_KEY, '0');
        expect(adapter.getItem(KEY)).toBe('from-session');
        adapter.removeItem(KEY);
        expect(session.getItem(KEY)).toBeNull();
        expect(local.getItem(KEY)).toBeNull();
    });

    it('moves new writes to local storage after a remembered sign-in follows an unremembered one', () => {
        const local = new MemoryStore();
        const session = new MemoryStore();
        const adapter = sessionStorageAdapter(local, session);
        local.setItem(REMEMBER_ME_KEY, '0');
        adapter.setItem(KEY, 'first');
        local.setItem(REMEMBER_ME_KEY, '1');
        adapter.setItem(KEY, 'second');
        expect(local.getItem(KEY)).toBe('second');
    });

    it('copies only auth-token entries into local storage before a payment redirect', () => {
        const local = new MemoryStore();
        const session = new MemoryStore();
        session.setItem(KEY, 'token');
        session.setItem('splash_shown', '1');
        session.setItem('sb-127-auth-token-code-verifier', 'v');
        keepSessionForRedirect(session as unknown as Storage, local);
        expect([...local.items.entries()]).toEqual([[KEY, 'token']]);
    });
});
