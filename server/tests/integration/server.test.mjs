// The server's own endpoints: health, run-time configuration, CORS, the frontend and bad bodies.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { url } from './support.mjs';

/** GET with the path sent exactly as written (fetch would normalise dot segments). */
function rawGet(path) {
  return new Promise((resolve, reject) => {
    const req = request(`${url}${path}`, { path }, (res) => {
      res.resume();
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'] }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('health answers ok once the database is reachable', async () => {
  const res = await fetch(`${url}/health`);
  assert.equal(res.status, 200);
  assert.deepEqual(await res.json(), { status: 'ok' });
});

test('config.json names the service address and a public key', async () => {
  const res = await fetch(`${url}/config.json`);
  assert.equal(res.status, 200);
  const body = await res.json();
  assert.equal(body.supabaseUrl, url);
  assert.equal(body.supabaseAnonKey.split('.').length, 3);
  const claims = JSON.parse(Buffer.from(body.supabaseAnonKey.split('.')[1], 'base64url'));
  assert.equal(claims.role, 'anon');
});

test('preflight allows the development origin and the client headers', async () => {
  const res = await fetch(`${url}/rest/v1/anything`, {
    method: 'OPTIONS',
    headers: {
      origin: 'http://localhost:5173',
      'access-control-request-method': 'POST',
      'access-control-request-headers': 'authorization,apikey,content-type,x-client-info,prefer',
    },
  });
  assert.equal(res.status, 204);
  assert.equal(res.headers.get('access-control-allow-origin'), 'http://localhost:5173');
  const allowed = res.headers.get('access-control-allow-headers');
  for (const h of ['authorization', 'apikey', 'content-type', 'x-client-info', 'prefer', 'range',
    'accept-profile', 'content-profile', 'x-upsert']) {
    assert.match(allowed, new RegExp(`\\b${h}\\b`));
  }
});

test('a foreign origin gets no allow-origin header', async () => {
  const res = await fetch(`${url}/health`, { headers: { origin: 'https://evil.example' } });
  assert.equal(res.headers.get('access-control-allow-origin'), null);
});

test('page addresses fall back to the frontend and missing files are 404', async () => {
  const cases = [
    ['/patients/123', 200, /text\/html/],
    ['/admin/staff', 200, /text\/html/],
    ['/missing-file.js', 404, /json/],
    ['/%2e%2e/%2e%2e/etc/passwd', 404, /json/],
    ['/..%2f..%2fetc%2fpasswd', 404, /json/],
  ];
  for (const [path, status, type] of cases) {
    const res = await rawGet(path);
    assert.equal(res.status, status, path);
    assert.match(res.type, type, path);
  }
});

test('a body over the limit is refused with 413 and a JSON error', async () => {
  const big = 'x'.repeat(11 * 1024 * 1024);
  const res = await fetch(`${url}/rest/v1/anything`, { method: 'POST', body: big });
  assert.equal(res.status, 413);
  assert.equal((await res.json()).message, 'Payload Too Large');
});
