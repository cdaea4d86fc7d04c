// Server functions through supabase-js: the caller as the database sees it, and the error shapes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { url, anonKey, signJwt, newClient, signedInUser } from './support.mjs';

const call = (name, init = {}) =>
  fetch(`${url}/functions/v1/${name}`, {
    method: 'POST',
    ...init,
    headers: { apikey: anonKey, authorization: `Bearer ${anonKey}`, ...init.headers },
  });

test('a function runs as the signed-in user, or as anon with the public key', async () => {
  const { client, user } = await signedInUser('functions');
  const signedIn = await client.functions.invoke('whoami', { body: {} });
  assert.equal(signedIn.error, null);
  assert.deepEqual(signedIn.data, { role: 'authenticated', user_id: user.id });

  const anon = await newClient().functions.invoke('whoami');
  assert.equal(anon.error, null);
  assert.deepEqual(anon.data, { role: 'anon', user_id: null });
});

test('failures are non-2xx replies with an error text', async () => {
  const unknown = await newClient().functions.invoke('no-such-function', { body: {} });
  assert.equal(unknown.error?.context?.status, 404);
  assert.deepEqual(await unknown.error.context.json(), { error: 'Function not found' });

  const expired = signJwt({ role: 'authenticated', sub: crypto.randomUUID(), exp: 1000 });
  const cases = [
    { name: 'expired token', init: { headers: { authorization: `Bearer ${expired}` } }, status: 401 },
    { name: 'array body', init: { body: '[1]' }, status: 400 },
    { name: 'broken JSON', init: { body: '{"a":' }, status: 400 },
    { name: 'oversized body', init: { body: JSON.stringify({ a: 'x'.repeat(1100000) }) }, status: 413 },
    { name: 'GET', init: { method: 'GET' }, status: 405 },
  ];
  for (const { name, init, status } of cases) {
    const res = await call('whoami', init);
    assert.equal(res.status, status, name);
    const body = await res.json();
    assert.equal(typeof body.error, 'string', name);
  }
});

test('function calls get the same CORS answers as REST', async () => {
  const preflight = await fetch(`${url}/functions/v1/whoami`, {
    method: 'OPTIONS',
    headers: {
      origin: url,
      'access-control-request-method': 'POST',
      'access-control-request-headers': 'authorization, x-client-info, apikey, content-type',
    },
  });
  assert.ok(preflight.status < 300);
  assert.equal(preflight.headers.get('access-control-allow-origin'), url);
  const res = await call('whoami', { headers: { origin: url } });
  assert.equal(res.headers.get('access-control-allow-origin'), url);
});
