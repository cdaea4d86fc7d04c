// Shared helpers for the integration suites: the running server's address, keys and database.
import { createHmac } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { createClient } from '@supabase/supabase-js';

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the suites through scripts/test-env.sh`);
  return value;
}

export const url = required('KAVINORA_URL');
export const dataDir = required('KAVINORA_DATA_DIR');
const secret = required('KAVINORA_JWT_SECRET');
const conninfo = required('KAVINORA_DB_CONNINFO');

const b64url = (value) => Buffer.from(value).toString('base64url');

/** Signs claims as an HS256 token with the server's secret. */
export function signJwt(claims) {
  const head = b64url(JSON.stringify({ alg: 'HS256', typ: 'JWT' }));
  const body = b64url(JSON.stringify(claims));
  const sig = createHmac('sha256', secret).update(`${head}.${body}`).digest('base64url');
  return `${head}.${body}.${sig}`;
}

const longLived = (role) => {
  const iat = Math.floor(Date.now() / 1000);
  return signJwt({ iss: 'kavinora', role, iat, exp: iat + 10 * 365 * 24 * 3600 });
};

export const anonKey = longLived('anon');
export const serviceKey = longLived('service_role');

/** Runs SQL as the database superuser (fixtures only); returns psql's unaligned output. */
export function psql(sql) {
  return execFileSync('psql', [conninfo, '-X', '-q', '-A', '-t', '-v', 'ON_ERROR_STOP=1'], {
    input: sql,
    encoding: 'utf8',
  }).trim();
}

/** A client that keeps its session in memory only. */
export function newClient(key = anonKey) {
  return createClient(url, key, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
  });
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Asks the server to re-read the schema and waits until `table` is served. */
export async function reloadSchema(table) {
  psql(`NOTIFY pgrst, 'reload schema'`);
  for (let i = 0; i < 100; i++) {
    const res = await fetch(`${url}/rest/v1/${table}?limit=0`, {
      headers: { apikey: serviceKey, authorization: `Bearer ${serviceKey}` },
    });
    if (res.status !== 404) return;
    await sleep(50);
  }
  throw new Error(`table ${table} did not appear after a schema reload`);
}

/** Creates and signs in a fresh user; returns {client, user, email, password}. */
export async function signedInUser(prefix = 'user', metadata = {}) {
  const client = newClient();
  const email = `${prefix}-${Date.now()}-${Math.random().toString(36).slice(2, 8)}@example.test`;
  const password = 'secret-password-1';
  const { data, error } = await client.auth.signUp({ email, password, options: { data: metadata } });
  if (error) throw new Error(`sign-up failed: ${error.message}`);
  return { client, user: data.user, email, password };
}

/** The newest messages of the local outbox, read through the server's loopback-only reader. */
export async function outboxMessages(limit = 100) {
  const res = await fetch(`${url}/outbox?limit=${limit}`);
  if (res.status !== 200) throw new Error(`outbox reader answered ${res.status}`);
  return res.json();
}
