// Who is signed in: session, user and role, kept in step with the service's auth events.
import { createContext, useContext, useEffect, useState, type ReactNode } from 'react';
import type { Session, User } from '@supabase/supabase-js';
import { backend } from '../lib/backend';
import { resetBranding } from '../frame/theme';
import { fetchRole } from './api';

/** What every workspace screen reads about the signed-in user. */
export type SessionState = { session: Session | null; user: User | null; role: string | null; loading: boolean };

const initial: SessionState = { session: null, user: null, role: null, loading: true };
const SessionContext = createContext<SessionState>(initial);

/** Reads the stored session and the role, then follows sign-in and sign-out events. */
export function SessionProvider({ children }: { children: ReactNode }) {
    const [state, setState] = useState<SessionState>(initial);

    useEffect(() => {
        let live = true;
        const update = (next: Partial<SessionState>) => {
            if (live) setState((prev) => ({ ...prev, ...next }));
        };
        void backend()
            .auth.getSession()
            .then(async ({ data }) => {
                const session = data.session;
                const role = session ? await fetchRole() : null;
                update({ session, user: session?.user ?? null, role, loading: false });
            });
        const { data } = backend().auth.onAuthStateChange((event, session) => {
            // The stored session is read above; answering its announcement too would read the role twice.
            if (event === 'INITIAL_SESSION') return;
            // A refreshed token keeps the role shown until the new read answers.
            update({ session, user: session?.user ?? null, ...(session ? {} : { role: null }) });
            if (event === 'SIGNED_OUT') resetBranding();
            // Calls back into the client are deferred out of the auth callback, which holds its lock.
            if (session) window.setTimeout(() => void fetchRole().then((role) => update({ role })), 0);
        });
        return () => {
            live = false;
            data.subscription.unsubscribe();
        };
    }, []);

    return <SessionContext.Provider value={state}>{children}</SessionContext.Provider>;
}

/** The session of the page. */
export const useSession = (): SessionState => useContext(SessionContext);
