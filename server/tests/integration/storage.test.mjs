// Storage through supabase-js and raw HTTP: public addresses, overwrite rules, hostile paths,
// bucket limits, anonymous refusals and removal, checked on the disk as well.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { url, dataDir, anonKey, newClient, signedInUser } from './support.mjs';

const storageRoot = join(dataDir, 'storage');
const unique = () => `${Date.now()}-${Math.random().toString(36).slice(2, 8)}`;
const png = (text) => new Blob([Buffer.from(text)], { type: 'image/png' });

/** Sends a request with the path exactly as written (fetch would normalise dot segments). */
function rawRequest(method, path, { headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const { hostname, port } = new URL(url);
    const req = request({ hostname, port, path, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, body: Buffer.concat(chunks).toString() }));
    });
    req.on('error', reject);
    req.end(body);
  });
}

const stagedFiles = () => {
  const dir = join(dataDir, 'storage-staging');
  return existsSync(dir) ? readdirSync(dir) : [];
};

test('an upload is served at its public address with its type, cache rule and ranges', async () => {
  const { client } = await signedInUser('storage');
  const path = `doctor-signatures/${unique()}-sign.png`;
  const { data, error } = await client.storage
    .from('clinic-assets')
    .upload(path, png('0123456789'), { cacheControl: '3600', contentType: 'image/png' });
  assert.equal(error, null);
  assert.equal(data.path, path);

  const { publicUrl } = client.storage.from('clinic-assets').getPublicUrl(path).data;
  const res = await fetch(publicUrl);
  assert.equal(res.status, 200);
  assert.equal(res.headers.get('content-type'), 'image/png');
  assert.equal(res.headers.get('cache-control'), 'max-age=3600');
  assert.equal(await res.text(), '0123456789');

  const part = await fetch(publicUrl, { headers: { range: 'bytes=2-4' } });
  assert.equal(part.status, 206);
  assert.equal(part.headers.get('content-range'), 'bytes 2-4/10');
  assert.equal(await part.text(), '234');
  const past = await fetch(publicUrl, { headers: { range: 'bytes=50-' } });
  assert.equal(past.status, 416);
});

test('overwrites follow the bucket rules and x-upsert', async () => {
  const { client } = await signedInUser('storage');
  const assets = client.storage.from('clinic-assets');
  const fixed = `clinic-template/logo-${unique()}.png`;
  assert.equal((await assets.upload(fixed, png('first'))).error, null);
  const again = await assets.upload(fixed, png('second'));
  assert.equal(again.error?.statusCode, '409');
  const forced = await assets.upload(fixed, png('third'), { upsert: true });
  assert.equal(forced.error?.status, 403, 'clinic-assets objects are never overwritten');
  assert.equal(await (await fetch(assets.getPublicUrl(fixed).data.publicUrl)).text(), 'first');

  const branding = client.storage.from('clinic-branding');
  const logo = `logo-${unique()}.png`;
  assert.equal((await branding.upload(logo, png('old'), { upsert: true })).error, null);
  assert.equal((await branding.upload(logo, png('new'), { upsert: true })).error, null);
  assert.equal(await (await fetch(branding.getPublicUrl(logo).data.publicUrl)).text(), 'new');
});

test('hostile object paths are refused and write nothing outside the storage root', async () => {
  const { client } = await signedInUser('storage');
  const token = (await client.auth.getSession()).data.session.access_token;
  const headers = { apikey: anonKey, authorization: `Bearer ${token}`, 'content-type': 'image/png' };
  const paths = [
    '..%2F..%2Fescape.txt',
    'a/%2E%2E/%2E%2E/%2E%2E/escape.txt',
    '../../escape.txt',
    '%2Fetc%2Fescape.txt',
    'a//b.png',
    'nul%00byte.png',
    'line%0Abreak.png',
    'back%5C..%5Cslash.png',
    `${'x'.repeat(1100)}.png`,
    'bad%zzescape.png',
  ];
  for (const path of paths) {
    const res = await rawRequest('POST', `/storage/v1/object/clinic-assets/${path}`, {
      headers,
      body: 'payload',
    });
    assert.equal(res.status, 400, `${path} → ${res.status} ${res.body}`);
    const down = await rawRequest('GET', `/storage/v1/object/public/clinic-assets/${path}`);
    assert.equal(down.status, 400, `download of ${path}`);
  }
  for (const dir of [dataDir, join(dataDir, '..'), storageRoot, join(storageRoot, 'clinic-assets')]) {
    assert.ok(!existsSync(join(dir, 'escape.txt')), `escape.txt appeared in ${dir}`);
  }
  assert.deepEqual(stagedFiles(), []);
});

test('an upload over the bucket limit is refused with 413 and leaves nothing behind', async () => {
  const { client } = await signedInUser('storage');
  const name = `${unique()}.png`;
  const big = new Blob([Buffer.alloc(6 * 1024 * 1024 + 1, 1)], { type: 'image/png' });
  const { error } = await client.storage.from('avatars').upload(name, big);
  assert.equal(error?.status, 413);
  const wrongType = await client.storage
    .from('avatars')
    .upload(`${unique()}.exe`, new Blob(['MZ'], { type: 'application/x-msdownload' }));
  assert.equal(wrongType.error?.status, 415);
  assert.ok(!existsSync(join(storageRoot, 'avatars', name)));
  assert.deepEqual(stagedFiles(), []);
});

test('anonymous callers can neither list nor upload, and an object can be removed', async () => {
  const anon = newClient();
  const list = await anon.storage.from('documents').list();
  assert.equal(list.error?.status, 403);
  const name = `${unique()}.pdf`;
  const upload = await anon.storage
    .from('documents')
    .upload(name, new Blob(['%PDF'], { type: 'application/pdf' }));
  assert.ok(upload.error?.status === 401 || upload.error?.status === 403);
  assert.ok(!existsSync(join(storageRoot, 'documents', name)));

  const { client } = await signedInUser('storage');
  const docs = client.storage.from('documents');
  const folder = `p-${unique()}`;
  assert.equal((await docs.upload(`${folder}/${name}`, new Blob(['%PDF'], { type: 'application/pdf' }))).error, null);
  const listed = await docs.list(folder);
  assert.deepEqual(listed.data.map((e) => e.name), [name]);
  const removed = await docs.remove([`${folder}/${name}`]);
  assert.equal(removed.error, null);
  assert.equal(removed.data.length, 1);
  assert.ok(!existsSync(join(storageRoot, 'documents', folder, name)));
  assert.equal((await fetch(docs.getPublicUrl(`${folder}/${name}`).data.publicUrl)).status, 404);
});
