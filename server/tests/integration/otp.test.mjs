// The local one-time-code widget's endpoints, the outbox the codes go through, and the proof a
// confirmed code gives the procedures that change the master password.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { url, outboxMessages } from './support.mjs';
import { loadFixture, sql, userClient } from './rowrules-support.mjs';

let g;
const clinicPhone = '919800000000';

before(async () => {
  g = (await loadFixture())[2];
});

// The master password set here belongs to the shared fixture: leave the clinic as it was.
after(() => {
  sql(`delete from private.clinic_secrets where clinic_id = '${g.root}';
       update public.clinic_settings set master_password_set = false where clinic_id = '${g.root}'`);
});

const post = async (path, body, headers = {}) => {
  const res = await fetch(`${url}/otp/v1/${path}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', ...headers },
    body: JSON.stringify(body),
  });
  return { status: res.status, body: await res.json() };
};

/** Sends a code to `phone` and reads it back from the outbox. */
async function sendCode(phone) {
  const sent = await post('send', { phone });
  assert.equal(sent.status, 200, JSON.stringify(sent.body));
  const message = (await outboxMessages()).find((m) => m.channel === 'whatsapp' && m.recipient === phone);
  assert.equal(message.template, 'one_time_code');
  assert.match(message.variables.code, /^\d{6}$/);
  return { reqId: sent.body.reqId, code: message.variables.code };
}

const wrong = (code) => String((Number(code) + 1) % 1000000).padStart(6, '0');

test('the widget script is served and /config.json points the screens at it', async () => {
  const config = await (await fetch(`${url}/config.json`)).json();
  assert.equal(config.otpScriptUrl, `${url}/otp/v1/widget.js`);
  const script = await fetch(config.otpScriptUrl);
  assert.match(script.headers.get('content-type'), /javascript/);
  assert.match(await script.text(), /window\.initSendOTP = function/);
});

test('a code verifies once and only once, and its proof is recorded once', async () => {
  const { reqId, code } = await sendCode('919811100001');
  const verified = await post('verify', { reqId, otp: code });
  assert.equal(verified.status, 200);
  const again = await post('verify', { reqId, otp: code });
  assert.deepEqual([again.status, again.body.reason], [400, 'used']);

  const admin = userClient(g.user_admin);
  const confirm = (token) =>
    admin.functions.invoke('confirm-phone', { body: { token, purpose: 'master_password' } });
  const first = await confirm(verified.body.token);
  assert.equal(first.error, null);
  assert.deepEqual(first.data, { verified: true, phone: '919811100001' });
  const replay = await confirm(verified.body.token);
  assert.equal(replay.error?.context?.status, 400);
  const forged = await confirm(verified.body.token.slice(0, -2) + 'xx');
  assert.equal(forged.error?.context?.status, 400);
});

test('five wrong tries lock a code, even for the right code afterwards', async () => {
  const { reqId, code } = await sendCode('919811100002');
  const reasons = [];
  for (let i = 0; i < 5; i++) reasons.push((await post('verify', { reqId, otp: wrong(code) })).body.reason);
  assert.deepEqual(reasons, ['incorrect', 'incorrect', 'incorrect', 'incorrect', 'incorrect']);
  const right = await post('verify', { reqId, otp: code });
  assert.deepEqual([right.status, right.body.reason], [400, 'locked']);
});

test('codes expire after ten minutes', async () => {
  const { reqId, code } = await sendCode('919811100003');
  sql(`update private.otp_requests set expires_at = now() - interval '1 second' where id = '${reqId}'`);
  assert.equal((await post('verify', { reqId, otp: code })).body.reason, 'expired');
});

test('bad input is refused and a phone gets at most five codes in fifteen minutes', async () => {
  for (const phone of ['12345', '91 98x1', '', 42]) {
    assert.equal((await post('send', { phone })).status, 400, `phone ${phone}`);
  }
  assert.equal((await post('verify', { reqId: "1' or '1'='1", otp: '123456' })).status, 400);
  const phone = '919811100004';
  const statuses = [];
  for (let i = 0; i < 6; i++) statuses.push((await post('send', { phone })).status);
  assert.deepEqual(statuses, [200, 200, 200, 200, 200, 429]);
});

test('the master password changes only with a confirmed code sent to the clinic phone', async () => {
  const admin = userClient(g.user_admin);
  const setWith = (token) => admin.rpc('set_master_password', { p_code: '482913', p_verification_token: token });

  const other = await sendCode('919811100005');
  const otherToken = (await post('verify', { reqId: other.reqId, otp: other.code })).body.token;
  await admin.functions.invoke('confirm-phone', { body: { token: otherToken, purpose: 'master_password' } });
  assert.match((await setWith(otherToken)).error?.message ?? '', /Incorrect or expired code/);

  const mine = await sendCode(clinicPhone);
  const token = (await post('verify', { reqId: mine.reqId, otp: mine.code })).body.token;
  const unconfirmed = await setWith(token);
  assert.match(unconfirmed.error?.message ?? '', /Incorrect or expired code/, 'the server must record the proof first');

  const mine2 = await sendCode(clinicPhone);
  const token2 = (await post('verify', { reqId: mine2.reqId, otp: mine2.code })).body.token;
  const confirmed = await admin.functions.invoke('confirm-phone', { body: { token: token2, purpose: 'master_password' } });
  assert.equal(confirmed.error, null);
  const saved = await setWith(token2);
  assert.equal(saved.error, null, saved.error?.message);
  assert.deepEqual(sql(`select master_password_set from public.clinic_settings where clinic_id = '${g.root}'`), [['t']]);
  assert.match((await setWith(token2)).error?.message ?? '', /Incorrect or expired code/, 'a proof is used once');
});

test('the outbox reader answers only callers on this machine', async () => {
  const direct = await fetch(`${url}/outbox?limit=2`);
  assert.equal(direct.status, 200);
  assert.equal((await direct.json()).length, 2);
  const proxied = await fetch(`${url}/outbox`, { headers: { 'x-forwarded-for': '203.0.113.9' } });
  assert.doesNotMatch(await proxied.text(), /"recipient"/);
});
