// Shared set-up for the row-rule and procedure suites: the two-group fixture, per-user clients
// with minted access tokens, and superuser reads that bypass the row rules.
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { createClient } from '@supabase/supabase-js';
import { anonKey, psql, signJwt, url } from './support.mjs';

const conninfo = process.env.KAVINORA_DB_CONNINFO;

/// The roles the fixture gives every clinic group.
export const roles = ['admin', 'doctor', 'receptionist', 'assistant', 'suspended', 'branch_receptionist'];

const clientOptions = { auth: { persistSession: false, autoRefreshToken: false } };

/// A client with no session: the public key only.
export const anonClient = () => createClient(url, anonKey, clientOptions);

/// A client signed in as the given user id, with a token like the ones the auth endpoints issue.
export function userClient(userId) {
    const token = signJwt({
        sub: userId,
        role: 'authenticated',
        aud: 'authenticated',
        exp: Math.floor(Date.now() / 1000) + 3600,
    });
    return createClient(url, anonKey, { ...clientOptions, accessToken: async () => token });
}

/// Runs SQL as the database owner and returns the unaligned output rows (fields split on |).
export function sql(text) {
    return psql(text).split('\n').filter((line) => line !== '').map((line) => line.split('|'));
}

/// Asks the server to re-read the schema after DDL and waits for it.
export async function reloadSchema() {
    sql("notify pgrst, 'reload schema'");
    await new Promise((resolve) => setTimeout(resolve, 500));
}

/// Loads the fixture once per database and returns {ids: {grp: {name: id}}}.
export async function loadFixture() {
    const loaded = sql("select to_regclass('rowrules_fixture.ids') is not null")[0][0] === 't';
    if (!loaded || sql('select count(*) from rowrules_fixture.ids')[0][0] === '0') {
        const file = fileURLToPath(new URL('../fixtures/rowrules.sql', import.meta.url));
        execFileSync('psql', [conninfo, '-X', '-q', '-v', 'ON_ERROR_STOP=1', '-f', file]);
    }
    const ids = { 1: {}, 2: {} };
    for (const [grp, name, id] of sql('select grp, name, id from rowrules_fixture.ids')) {
        ids[grp][name] = id;
    }
    return ids;
}

/// How many rows of a table have column = value, counted past the row rules (fixture names only).
export const countWhere = (table, column, value) =>
    Number(sql(`select count(*) from public.${table} where ${column}::text = '${value}'`)[0][0]);
