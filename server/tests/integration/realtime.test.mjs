// Change notifications through supabase-js: events within a second, only to subscribers whose
// row rules let them see the row, both frame versions, and refused tokens.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import WebSocket from 'ws';
import { url, anonKey, psql, signJwt, signedInUser, sleep } from './support.mjs';
import { ownerOnlyTable, realtimeClient as signedInClient } from './realtime-support.mjs';

// A table of notes each readable only by its owner: the smallest rule that separates two users.
before(() => ownerOnlyTable('rt_notes'));

const clients = [];
after(async () => {
  for (const client of clients) await client.removeAllChannels();
});

/** A client signed in as `user`, speaking frame version `vsn`; closed after the suite. */
async function realtimeClient(user, vsn) {
  const client = await signedInClient(user, { vsn });
  clients.push(client);
  return client;
}

/** Subscribes to every change of rt_notes; resolves with the list events are pushed into. */
function subscribe(client, name) {
  const events = [];
  return new Promise((resolve, reject) => {
    client
      .channel(name)
      .on('postgres_changes', { event: '*', schema: 'public', table: 'rt_notes' }, (payload) =>
        events.push({ ...payload, at: Date.now() }),
      )
      .subscribe((status, error) => {
        if (status === 'SUBSCRIBED') resolve(events);
        if (status === 'CHANNEL_ERROR' || status === 'TIMED_OUT') reject(error ?? new Error(status));
      });
  });
}

async function waitFor(events, count, ms = 1000) {
  const deadline = Date.now() + ms;
  while (events.length < count && Date.now() < deadline) await sleep(10);
  return events;
}

test('the owner receives insert, update and delete within a second; another user nothing', async () => {
  const owner = await signedInUser('rt');
  const other = await signedInUser('rt');
  const mine = await subscribe(await realtimeClient(owner), 'dashboard:appointments');
  const v1 = await subscribe(await realtimeClient(owner, '1.0.0'), 'public:appointments');
  const theirs = await subscribe(await realtimeClient(other), 'dashboard:appointments');

  const id = psql(`insert into public.rt_notes (owner, body) values ('${owner.user.id}', 'a') returning id`);
  psql(`update public.rt_notes set body = 'b' where id = '${id}'`);
  psql(`delete from public.rt_notes where id = '${id}'`);

  await waitFor(mine, 3);
  assert.deepEqual(mine.map((e) => e.eventType), ['INSERT', 'UPDATE', 'DELETE']);
  for (const event of mine) {
    const delay = event.at - Date.parse(event.commit_timestamp);
    assert.ok(delay < 1000, `${event.eventType} arrived ${delay} ms after its commit`);
  }
  assert.equal(mine[0].new.body, 'a');
  assert.equal(mine[1].new.body, 'b');
  assert.equal(mine[2].old.id, id);
  assert.equal(mine[0].schema, 'public');
  assert.equal(mine[0].table, 'rt_notes');
  assert.deepEqual((await waitFor(v1, 3)).map((e) => e.eventType), ['INSERT', 'UPDATE', 'DELETE']);
  await sleep(300);
  assert.deepEqual(theirs, [], 'another user saw changes to rows they cannot read');
});

test('appointments announce their changes', () => {
  const triggers = psql(
    `select count(*) from pg_trigger where tgrelid = 'public.appointments'::regclass and tgname = 'kavinora_changes'`,
  );
  assert.equal(triggers, '1');
});

/** Opens a raw socket (frame version 2) and resolves with the reply to one join. */
function rawJoin(accessToken) {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(`${url.replace('http', 'ws')}/realtime/v1/websocket?apikey=${anonKey}&vsn=2.0.0`);
    socket.on('open', () => {
      const config = { postgres_changes: [{ event: '*', schema: 'public', table: 'rt_notes' }] };
      socket.send(JSON.stringify(['1', '1', 'realtime:x', 'phx_join', { config, access_token: accessToken }]));
    });
    socket.on('message', (data) => {
      socket.close();
      resolve(JSON.parse(String(data)));
    });
    socket.on('error', reject);
  });
}

test('an expired or forged token cannot join a channel', async () => {
  const expired = signJwt({ role: 'authenticated', sub: crypto.randomUUID(), exp: 1000 });
  const forged = `${signJwt({ role: 'service_role' }).slice(0, -4)}AAAA`;
  for (const bad of [expired, forged]) {
    const [, ref, topic, event, payload] = await rawJoin(bad);
    assert.deepEqual([ref, topic, event, payload.status], ['1', 'realtime:x', 'phx_reply', 'error']);
  }
  const [, , , , accepted] = await rawJoin(anonKey);
  assert.equal(accepted.status, 'ok');
  assert.equal(accepted.response.postgres_changes[0].table, 'rt_notes');
});
