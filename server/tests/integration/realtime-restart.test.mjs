// A subscriber survives a server restart: supabase-js's own retry reconnects, rejoins the
// channel, and changes made after the restart reach it. Runs a second server over the same
// database so the shared server of the other suites keeps running.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { dataDir, psql, signedInUser, sleep } from './support.mjs';
import { ownerOnlyTable, realtimeClient } from './realtime-support.mjs';

const binary = process.env.KAVINORA_SERVER_BIN;
const ownDataDir = mkdtempSync(join(tmpdir(), 'kavinora-restart-'));
let port;
let server;
let serverLog = '';
let client;

/** A TCP port nobody listens on right now. */
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port: free } = probe.address();
      probe.close(() => resolve(free));
    });
  });
}

/** Starts the second server on `port` and resolves once it answers /health. */
async function startServer() {
  const env = {
    ...process.env,
    DATABASE_URL: process.env.KAVINORA_DB_CONNINFO,
    KAVINORA_PORT: String(port),
    KAVINORA_DATA_DIR: ownDataDir,
    KAVINORA_SITE_URL: `http://127.0.0.1:${port}`,
    KAVINORA_DEFAULT_MASTER_PASSWORD: readFileSync(join(dataDir, 'default_master_password'), 'utf8').trim(),
  };
  server = spawn(binary, [], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  server.stdout.on('data', (chunk) => (serverLog += chunk));
  server.stderr.on('data', (chunk) => (serverLog += chunk));
  const deadline = Date.now() + 10000;
  while (Date.now() < deadline) {
    if (server.exitCode !== null) throw new Error(`second server exited:\n${serverLog}`);
    const up = await fetch(`http://127.0.0.1:${port}/health`).then((r) => r.ok, () => false);
    if (up) return;
    await sleep(50);
  }
  throw new Error(`second server did not become healthy:\n${serverLog}`);
}

/** Stops the second server with SIGTERM and waits for it to exit. */
async function stopServer() {
  if (!server || server.exitCode !== null) return;
  const exited = new Promise((resolve) => server.once('exit', resolve));
  server.kill('SIGTERM');
  await exited;
}

before(async () => {
  assert.ok(binary, 'KAVINORA_SERVER_BIN is not set: run the suites through scripts/test-env.sh');
  ownerOnlyTable('rt_restart_notes');
  port = await freePort();
  await startServer();
});

after(async () => {
  await client?.removeAllChannels();
  await stopServer();
  rmSync(ownDataDir, { recursive: true, force: true });
});

async function until(condition, what, ms) {
  const deadline = Date.now() + ms;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}

test('a subscriber rejoins after the server restarts and receives later changes', async () => {
  const owner = await signedInUser('rt-restart');
  client = await realtimeClient(owner, { base: `http://127.0.0.1:${port}` });

  const statuses = [];
  const bodies = [];
  client
    .channel('dashboard:appointments')
    .on('postgres_changes', { event: 'INSERT', schema: 'public', table: 'rt_restart_notes' }, (p) =>
      bodies.push(p.new.body),
    )
    .subscribe((status) => statuses.push(status));
  const insert = (body) =>
    psql(`insert into public.rt_restart_notes (owner, body) values ('${owner.user.id}', '${body}')`);

  await until(() => statuses.includes('SUBSCRIBED'), 'the first join', 5000);
  insert('before');
  await until(() => bodies.includes('before'), 'the change before the restart', 2000);

  await stopServer();
  await until(() => statuses.length > 1, 'the client to notice the closed socket', 5000);
  insert('while down');
  await startServer();
  await until(() => statuses.lastIndexOf('SUBSCRIBED') > 0, 'the rejoin after the restart', 12000);
  insert('after');
  await until(() => bodies.includes('after'), 'the change after the restart', 2000);

  assert.deepEqual(bodies, ['before', 'after'], 'a change made while the server was down is not replayed');
  assert.equal(statuses.filter((s) => s === 'SUBSCRIBED').length, 2);
});
