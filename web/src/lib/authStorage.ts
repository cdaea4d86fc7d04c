// Where the backend client keeps its session: remembered on this device or only for this tab.

/** The three storage calls the backend client's auth layer makes. */
export type KeyValueStore = {
    getItem(key: string): string | null;
    setItem(key: string, value: string): void;
    removeItem(key: string): void;
};

/** Local preferences key holding "1" (remember) or "0" (this browser session only). */
export const REMEMBER_ME_KEY = 'kavinora_remember_me';

/** Builds the adapter over the two browser storages; the flag is read on every call. */
export function sessionStorageAdapter(local: KeyValueStore, session: KeyValueStore): KeyValueStore {
    const chosen = (): KeyValueStore => (local.getItem(REMEMBER_ME_KEY) === '0' ? session : local);
    return {
        getItem: (key) => chosen().getItem(key) ?? session.getItem(key) ?? local.getItem(key),
        setItem: (key, value) => chosen().setItem(key, value),
        removeItem: (key) => {
            session.removeItem(key);
            local.removeItem(key);
        },
    };
}

/** Stores the remember-me choice made on the sign-in screen. */
export function storeRememberMe(local: KeyValueStore, remember: boolean): void {
    local.setItem(REMEMBER_ME_KEY, remember ? '1' : '0');
}

const authTokenKey = /^sb-.*-auth-token$/;

/** Copies an unremembered session into local storage before leaving for a payment page. */
export function keepSessionForRedirect(session: Storage, local: KeyValueStore): void {
    for (let i = 0; i < session.length; i += 1) {
        const key = session.key(i);
        const value = key === null ? null : session.getItem(key);
        if (key !== null && value !== null && authTokenKey.test(key)) local.setItem(key, value);
    }
}
