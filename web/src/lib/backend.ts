// The one BackendClient of the page, made at start-up from the deployment settings.
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import type { DeploymentConfig } from './config';
import { sessionStorageAdapter } from './authStorage';

/** The shared access object to the backend service. */
export type BackendClient = SupabaseClient;

let client: BackendClient | null = null;

/** Creates the client once; later calls return the same one. */
export function initBackend(settings: DeploymentConfig): BackendClient {
    client ??= createClient(settings.supabaseUrl, settings.supabaseAnonKey, {
        auth: {
            storage: sessionStorageAdapter(window.localStorage, window.sessionStorage),
            persistSession: true,
            autoRefreshToken: true,
            detectSessionInUrl: true,
        },
    });
    return client;
}

/** The client made by initBackend. */
export function backend(): BackendClient {
    if (!client) throw new Error('backend client used before start-up created it');
    return client;
}
