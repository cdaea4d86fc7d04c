// Changes committed together reach the server together and are checked as one round: each
// subscriber must still receive exactly the rows its row rules let it see, in commit order.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { psql, signedInUser, sleep } from './support.mjs';
import { ownerOnlyTable, realtimeClient } from './realtime-support.mjs';

before(() => ownerOnlyTable('rt_round_notes', 'id text primary key'));

const clients = [];
after(async () => {
  for (const client of clients) await client.removeAllChannels();
});

/** Signs `user` in and subscribes to every change of the table; resolves with the event list. */
async function subscribe(user) {
  const client = await realtimeClient(user);
  clients.push(client);
  const events = [];
  await new Promise((resolve, reject) => {
    client
      .channel('appointments-page:appointments')
      .on('postgres_changes', { event: '*', schema: 'public', table: 'rt_round_notes' }, (p) =>
        events.push(`${p.eventType} ${(p.new?.id ?? p.old?.id)}`),
      )
      .subscribe((status, err) => {
        if (status === 'SUBSCRIBED') resolve();
        if (status === 'CHANNEL_ERROR' || status === 'TIMED_OUT') reject(err ?? new Error(status));
      });
  });
  return events;
}

test('one transaction of mixed changes reaches each owner with only their rows, in order', async () => {
  const a = await signedInUser('rt-round');
  const b = await signedInUser('rt-round');
  const [forA, forB] = [await subscribe(a), await subscribe(b)];
  const tag = Date.now().toString(36);
  const [a1, b1, a2] = [`${tag}-a1`, `${tag}-b1`, `${tag}-a2`];
  psql(`begin;
    insert into public.rt_round_notes values ('${a1}', '${a.user.id}', 'x'), ('${b1}', '${b.user.id}', 'x'),
                                             ('${a2}', '${a.user.id}', 'x');
    update public.rt_round_notes set body = 'y' where id = '${a1}';
    delete from public.rt_round_notes where id = '${b1}';
    commit;`);

  const deadline = Date.now() + 2000;
  while ((forA.length < 3 || forB.length < 2) && Date.now() < deadline) await sleep(10);
  await sleep(200);
  assert.deepEqual(forA, [`INSERT ${a1}`, `INSERT ${a2}`, `UPDATE ${a1}`]);
  assert.deepEqual(forB, [`INSERT ${b1}`, `DELETE ${b1}`]);
});
