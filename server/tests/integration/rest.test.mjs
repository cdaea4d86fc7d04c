// /rest/v1 through @supabase/supabase-js against the real server: query features, writes,
// calls, error shapes, row rules and hostile input.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { randomUUID } from 'node:crypto';
import { anonKey, newClient, psql, reloadSchema, serviceKey, signJwt, url } from './support.mjs';

const ROOT = '10000000-0000-0000-0000-000000000001';
const BRANCH = '10000000-0000-0000-0000-000000000002';
const RAVI = '20000000-0000-0000-0000-000000000001';
let db;

before(async () => {
  psql(readFileSync(new URL('../fixtures/rest.sql', import.meta.url), 'utf8'));
  await reloadSchema('rt_notes');
  db = newClient(serviceKey);
});

test('selects columns with many-to-one objects and one-to-many arrays', async () => {
  const { data, error } = await db
    .from('rt_appointments')
    .select('id, date, status, rt_patients(name, phone), rt_treatments(name)')
    .eq('date', '2024-03-01')
    .order('status', { ascending: true });
  assert.equal(error, null);
  assert.equal(data.length, 2);
  assert.deepEqual(data[1].rt_patients, { name: 'Ravi Kumar', phone: '9800000001' });
  assert.deepEqual(data[1].rt_treatments.map((t) => t.name).sort(), ['Filling', 'Scaling']);
  assert.deepEqual(data[0].rt_treatments, []);
});

test('filters with an inner embed keep only parents with matching children', async () => {
  const { data, error } = await db
    .from('rt_treatments')
    .select('name, rt_appointments!inner(patient_id)')
    .eq('rt_appointments.patient_id', RAVI);
  assert.equal(error, null);
  assert.equal(data.length, 2);
  const none = await db
    .from('rt_treatments')
    .select('name, rt_appointments!inner(patient_id)')
    .eq('rt_appointments.patient_id', '20000000-0000-0000-0000-000000000003');
  assert.deepEqual(none.data, []);
});

test('comparison, list and pattern filters', async () => {
  const cases = [
    [db.from('rt_appointments').select('id').gte('date', '2024-03-01').lte('date', '2024-03-01'), 2],
    [db.from('rt_appointments').select('id').neq('status', 'done'), 2],
    [db.from('rt_appointments').select('id').gt('date', '2024-03-01'), 1],
    [db.from('rt_appointments').select('id').in('status', ['pending', 'confirmed']), 2],
    [db.from('rt_patients').select('id').ilike('name', '%SITA%'), 3],
    [db.from('rt_patients').select('id').like('name', 'Sita*'), 3],
    [db.from('rt_patients').select('id').contains('tags', ['vip']), 1],
    [db.from('rt_patients').select('id').not('phone', 'is', null).eq('phone', '9800000003'), 2],
    [db.from('rt_clinics').select('id').or(`id.eq.${ROOT},parent_clinic_id.eq.${ROOT}`), 2],
  ];
  for (const [query, expected] of cases) {
    const { data, error } = await query;
    assert.equal(error, null);
    assert.equal(data.length, expected, query.url.search);
  }
});

test('or() with quoted values matches literal %, _ , commas and parentheses', async () => {
  const search = async (text) => {
    const escaped = text.replace(/[\\%_]/g, (c) => `\\${c}`).replace(/["\\]/g, (c) => `\\${c}`);
    const { data, error } = await db
      .from('rt_patients')
      .select('name')
      .or(`name.ilike."%${escaped}%",phone.ilike."%${escaped}%"`);
    assert.equal(error, null);
    return data.map((p) => p.name).sort();
  };
  assert.deepEqual(await search('50%'), ['Sita 50% Off']);
  assert.deepEqual(await search('a_r'), ['Sita_Rao']);
  assert.deepEqual(await search('r, player (d'), ['Sitar, Player (Dr)']);
  assert.deepEqual(await search('0003'), ['Sita_Rao', 'Sitar, Player (Dr)']);
});

test('orders, limits and pages with a count', async () => {
  const { data, error, count, status } = await db
    .from('rt_patients')
    .select('name', { count: 'exact' })
    .order('name', { ascending: false })
    .range(1, 2);
  assert.equal(error, null);
  assert.equal(count, 4);
  assert.equal(status, 206);
  assert.deepEqual(data.map((p) => p.name), ['Sita_Rao', 'Sita 50% Off']);
});

test('missing columns answer 42703 or PGRST204 naming the column', async () => {
  const select = await db.from('rt_patients').select('id, doctor_id');
  assert.equal(select.error.code, '42703');
  assert.match(select.error.message, /doctor_id/);
  assert.match(select.error.message, /does not exist/);
  const order = await db.from('rt_patients').select('id').order('uploaded_at', { ascending: false });
  assert.equal(order.error.code, '42703');
  const filter = await db.from('rt_patients').select('id').eq('clinic_idx', ROOT);
  assert.equal(filter.error.code, '42703');
  const insert = await db.from('rt_patients').insert({ clinic_id: ROOT, name: 'X', bio: 'b' });
  assert.equal(insert.error.code, 'PGRST204');
  assert.equal(insert.error.message, "Could not find the 'bio' column of 'rt_patients' in the schema cache");
  const update = await db.from('rt_patients').update({ received_at: 'now' }).eq('id', RAVI);
  assert.equal(update.error.code, 'PGRST204');
  const table = await db.from('rt_nope').select('*');
  assert.equal(table.status, 404);
  assert.equal(table.error.code, 'PGRST205');
});

test('single and maybeSingle', async () => {
  const one = await db.from('rt_patients').select('name').eq('id', RAVI).single();
  assert.deepEqual(one.data, { name: 'Ravi Kumar' });
  const many = await db.from('rt_patients').select('name').eq('phone', '9800000003').single();
  assert.equal(many.status, 406);
  assert.equal(many.error.code, 'PGRST116');
  assert.equal(many.error.details, 'The result contains 2 rows');
  const none = await db.from('rt_patients').select('name').eq('phone', '0').maybeSingle();
  assert.equal(none.error, null);
  assert.equal(none.data, null);
  const tooMany = await db.from('rt_patients').select('name').eq('phone', '9800000003').maybeSingle();
  assert.equal(tooMany.error.code, 'PGRST116');
});

test('inserts return the row; a failed bulk insert inserts nothing', async () => {
  const { data, error, status } = await db
    .from('rt_patients')
    .insert({ clinic_id: BRANCH, name: 'New One', tags: ['a', 'b'], chart: { t11: 'ok' } })
    .select('id, name, tags, chart')
    .single();
  assert.equal(error, null);
  assert.equal(status, 201);
  assert.deepEqual(data.tags, ['a', 'b']);
  assert.deepEqual(data.chart, { t11: 'ok' });
  const bulk = await db.from('rt_treatments').insert([
    { appointment_id: '30000000-0000-0000-0000-000000000002', name: 'Ok' },
    { appointment_id: '30000000-0000-0000-0000-000000000002', name: null },
  ]);
  assert.equal(bulk.error.code, '23502');
  const after = await db.from('rt_treatments').select('id', { count: 'exact', head: true })
    .eq('appointment_id', '30000000-0000-0000-0000-000000000002');
  assert.equal(after.count, 0);
  const good = await db.from('rt_treatments').insert([
    { appointment_id: '30000000-0000-0000-0000-000000000002', name: 'One' },
    { appointment_id: '30000000-0000-0000-0000-000000000002', name: 'Two', id: 9001 },
  ]);
  assert.equal(good.error, null);
  assert.equal(good.status, 201);
  const rows = await db.from('rt_treatments').select('id, name')
    .eq('appointment_id', '30000000-0000-0000-0000-000000000002').order('name');
  assert.equal(rows.data.length, 2);
  assert.equal(rows.data[1].id, 9001);
  assert.ok(rows.data[0].id > 0, 'a row without the id key gets the identity default');
});

test('upsert with onConflict merges only the sent columns', async () => {
  const staff = '40000000-0000-0000-0000-000000000001';
  await db.from('rt_permissions').insert({ staff_id: staff, module: 'billing', can_read: false, can_write: true });
  const { error, status } = await db
    .from('rt_permissions')
    .upsert([{ staff_id: staff, module: 'billing', can_read: true }, { staff_id: staff, module: 'lab', can_read: true }],
      { onConflict: 'staff_id,module' });
  assert.equal(error, null);
  assert.equal(status, 201);
  const { data } = await db.from('rt_permissions').select('module, can_read, can_write')
    .eq('staff_id', staff).order('module');
  assert.deepEqual(data, [
    { module: 'billing', can_read: true, can_write: true },
    { module: 'lab', can_read: true, can_write: false },
  ]);
});

test('updates and deletes by key and by other filters', async () => {
  const ins = await db.from('rt_patients').insert({ clinic_id: BRANCH, name: 'Temp' }).select('id').single();
  const id = ins.data.id;
  const upd = await db.from('rt_patients').update({ phone: '1' }).eq('id', id).select().single();
  assert.equal(upd.error, null);
  assert.equal(upd.data.phone, '1');
  const quiet = await db.from('rt_patients').update({ phone: '2' }).eq('clinic_id', BRANCH).neq('name', 'Temp');
  assert.equal(quiet.status, 204);
  const del = await db.from('rt_patients').delete().eq('id', id);
  assert.equal(del.error, null);
  assert.equal(del.status, 204);
  const gone = await db.from('rt_patients').select('id').eq('id', id);
  assert.deepEqual(gone.data, []);
});

test('unique violations answer 409 with 23505', async () => {
  const { error, status } = await db.from('rt_clinics').update({ slug: 'root' }).eq('id', BRANCH);
  assert.equal(status, 409);
  assert.equal(error.code, '23505');
});

test('functions: scalar, set with filters, composite, GET and errors', async () => {
  const sum = await db.rpc('rt_add', { a: 2, b: 3 });
  assert.equal(sum.error, null);
  assert.equal(sum.data, 5);
  const role = await newClient(anonKey).rpc('rt_role', {});
  assert.equal(role.data, 'anon');
  const set = await db.rpc('rt_search', { q: 'sita' }).select('name').order('name').limit(2);
  assert.deepEqual(set.data.map((p) => p.name), ['Sita 50% Off', 'Sita_Rao']);
  const viaGet = await db.rpc('rt_search', { q: 'ravi', lim: 5 }, { get: true });
  assert.equal(viaGet.data.length, 1);
  const card = await db.rpc('rt_clinic_card', { clinic: ROOT });
  assert.equal(card.data.name, 'Root Dental');
  const tags = await db.rpc('rt_echo_tags', { tags: ['x', 'y'] });
  assert.deepEqual(tags.data, ['x', 'y']);
  const failed = await db.rpc('rt_fail', {});
  assert.equal(failed.status, 400);
  assert.equal(failed.error.message, 'This slot was just taken');
  const missing = await db.rpc('rt_nope', {});
  assert.equal(missing.status, 404);
  assert.equal(missing.error.code, 'PGRST202');
});

test('row rules decide rows, counts and writes', async () => {
  // Tokens as the auth endpoints issue them, so only the row rules are under test here.
  const user = () => {
    const id = randomUUID();
    const iat = Math.floor(Date.now() / 1000);
    const token = signJwt({ sub: id, role: 'authenticated', aud: 'authenticated', iat, exp: iat + 600,
      email: `${id}@example.test`, session_id: randomUUID() });
    return { client: newClient(token), user: { id } };
  };
  const a = user();
  const b = user();
  assert.equal((await a.client.from('rt_notes').insert([{ body: 'a1' }, { body: 'a2' }])).error, null);
  assert.equal((await b.client.from('rt_notes').insert({ body: 'b1' })).error, null);
  const countB = await b.client.from('rt_notes').select('*', { count: 'exact', head: true });
  assert.equal(countB.count, 1);
  const countA = await a.client.from('rt_notes').select('*', { count: 'exact', head: true });
  assert.equal(countA.count, 2);
  const forged = await b.client.from('rt_notes').insert({ body: 'x', owner_id: a.user.id });
  assert.equal(forged.error.code, '42501');
  const wipe = await b.client.from('rt_notes').delete().neq('body', '').select();
  assert.deepEqual(wipe.data.map((n) => n.body), ['b1']);
  const anon = await newClient(anonKey).from('rt_notes').select('*');
  assert.ok(anon.error || anon.data.length === 0);
});

test('hostile input answers 4xx JSON, never 5xx', async () => {
  const big = 'x'.repeat(10000);
  const raw = [
    `rt_patients?name=eq.x';DROP TABLE rt_patients;--`,
    'rt_patients?select=id;DROP',
    'rt_patients?name=zz.1',
    'rt_patients?or=(name.eq.a,phone.eq.b',
    'rt_patients?select=id,rt_appointments(date',
    `rt_patients?name=ilike.${big}`,
    'rt_patients?name=eq.%C3%28',
    'rt_patients?name=eq.a%00b',
    'rt_patients?id=eq.not-a-uuid',
    'rt_patients?limit=-5',
    `rt_patients?or=${'('.repeat(50)}name.eq.a${')'.repeat(50)}`,
    'rt_patients?select=name::regclass',
    'rt_patients?tags=cs.not-an-array',
    'rpc/rt_add?a=x&b=1',
  ];
  const headers = { apikey: serviceKey, authorization: `Bearer ${serviceKey}` };
  for (const path of raw) {
    const res = await fetch(`${url}/rest/v1/${path}`, { headers });
    const body = await res.text();
    assert.ok(res.status < 500, `${path.slice(0, 60)} → ${res.status} ${body.slice(0, 200)}`);
    if (res.status >= 400) {
      assert.ok(JSON.parse(body).message, path.slice(0, 60));
    }
  }
  const bodies = ['{"name":', '42', '[1]', '{"name":"\xff"}', '[[[[[[[[[[[[]]]]]]]]]]]]', `{"name":${'['.repeat(5000)}`];
  for (const body of bodies) {
    const res = await fetch(`${url}/rest/v1/rt_patients`, {
      method: 'POST', body, headers: { ...headers, 'content-type': 'application/json' },
    });
    assert.ok(res.status >= 400 && res.status < 500, `${body.slice(0, 30)} → ${res.status}`);
  }
  const wrongType = await db.from('rt_patients').insert({ clinic_id: ROOT, name: 'x', tags: 5 });
  assert.ok(wrongType.status >= 400 && wrongType.status < 500);
  const stillThere = await db.from('rt_patients').select('id', { count: 'exact', head: true });
  assert.ok(stillThere.count >= 4);
});
