// Shared pieces of the change-notification suites: an owner-only table with changes turned on,
// and a supabase-js client signed in the way the screens' client is.
import WebSocket from 'ws';
import { createClient } from '@supabase/supabase-js';
import { url, anonKey, psql } from './support.mjs';

/** Creates `table` (whose rows only their owner may read) and turns on its change feed. */
export function ownerOnlyTable(table, idColumn = 'id uuid primary key default gen_random_uuid()') {
  psql(`
    set client_min_messages = warning;
    create table if not exists public.${table} (${idColumn}, owner uuid not null, body text);
    alter table public.${table} enable row level security;
    drop policy if exists ${table}_owner on public.${table};
    create policy ${table}_owner on public.${table} for select to authenticated
      using (owner = auth.uid());
    grant select on public.${table} to authenticated;
    select kavinora.enable_changes('public.${table}');`);
}

/** A client of the server at `base`, signed in as `user`, speaking frame version `vsn`. */
export async function realtimeClient(user, { base = url, vsn } = {}) {
  const client = createClient(base, anonKey, {
    auth: { persistSession: false, autoRefreshToken: false },
    realtime: { transport: WebSocket, ...(vsn ? { vsn } : {}) },
  });
  const { error } = await client.auth.signInWithPassword({ email: user.email, password: user.password });
  if (error) throw error;
  return client;
}
