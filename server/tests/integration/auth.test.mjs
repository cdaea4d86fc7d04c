// Accounts and sessions through supabase.auth against the real server: sign-up, sign-in,
// refresh rotation, the user, sign-out, recovery links and suspension.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { url, anonKey, newClient, outboxMessages, psql } from './support.mjs';

const password = 'first-password';
const freshEmail = (prefix) =>
  `${prefix}-${Date.now()}-${Math.random().toString(36).slice(2, 8)}@example.test`;

async function signUp(prefix, data = {}) {
  const client = newClient();
  const email = freshEmail(prefix);
  const { data: result, error } = await client.auth.signUp({ email, password, options: { data } });
  assert.equal(error, null);
  return { client, email, session: result.session, user: result.user };
}

const claimsOf = (jwt) => JSON.parse(Buffer.from(jwt.split('.')[1], 'base64url'));

async function authPost(path, body, token = anonKey) {
  const res = await fetch(`${url}/auth/v1${path}`, {
    method: 'POST',
    headers: { apikey: anonKey, authorization: `Bearer ${token}`, 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  return { status: res.status, body: res.status === 204 ? null : await res.json() };
}

const refresh = (refreshToken) =>
  authPost('/token?grant_type=refresh_token', { refresh_token: refreshToken });

/** The newest outbox e-mail to `email`, or undefined. */
async function lastMailTo(email) {
  return (await outboxMessages()).find((mail) => mail.channel === 'email' && mail.recipient === email);
}

async function followRecoveryLink(email) {
  const mail = await lastMailTo(email);
  assert.ok(mail, 'a recovery e-mail is in the outbox');
  assert.equal(mail.channel, 'email');
  const link = mail.body.match(/https?:\/\/\S+/)[0];
  const res = await fetch(link, { redirect: 'manual' });
  assert.equal(res.status, 303);
  const location = res.headers.get('location');
  const [target, fragment] = location.split('#');
  return { link, target, params: Object.fromEntries(new URLSearchParams(fragment)) };
}

test('sign-up returns the user with its metadata and a session at once', async () => {
  const { email, session, user } = await signUp('signup', { first_name: 'Asha', last_name: 'Rao' });
  assert.equal(user.email, email);
  assert.deepEqual(user.user_metadata, { first_name: 'Asha', last_name: 'Rao' });
  assert.ok(session.access_token && session.refresh_token);
  assert.equal(session.token_type, 'bearer');
  const claims = claimsOf(session.access_token);
  assert.equal(claims.sub, user.id);
  assert.equal(claims.role, 'authenticated');
  assert.equal(claims.aud, 'authenticated');
  assert.equal(claims.email, email);
  assert.equal(claims.user_metadata.first_name, 'Asha');
  assert.ok(claims.session_id);
  assert.equal(claims.exp - claims.iat, session.expires_in);
});

test('sign-up refuses a taken e-mail (any case) and a password under 6 characters', async () => {
  const { email } = await signUp('taken');
  const again = await newClient().auth.signUp({ email: email.toUpperCase(), password });
  assert.match(again.error.message, /already registered/);
  assert.equal(again.error.status, 422);
  assert.equal(again.error.code, 'user_already_exists');

  const short = await newClient().auth.signUp({ email: freshEmail('short'), password: '12345' });
  assert.equal(short.error.status, 422);
  assert.equal(short.error.code, 'weak_password');
  const six = await newClient().auth.signUp({ email: freshEmail('six'), password: '123456' });
  assert.equal(six.error, null);
  assert.ok(six.data.session);
});

test('password sign-in works and wrong credentials answer invalid_grant', async () => {
  const { email, user } = await signUp('signin');
  const client = newClient();
  const ok = await client.auth.signInWithPassword({ email, password });
  assert.equal(ok.error, null);
  assert.equal(ok.data.user.id, user.id);

  for (const attempt of [{ email, password: 'wrong-password' }, { email: freshEmail('nobody'), password }]) {
    const raw = await authPost('/token?grant_type=password', attempt);
    assert.equal(raw.status, 400);
    assert.equal(raw.body.error, 'invalid_grant');
    assert.equal(raw.body.error_description, 'Invalid login credentials');
    const viaClient = await newClient().auth.signInWithPassword(attempt);
    assert.equal(viaClient.error.message, 'Invalid login credentials');
    assert.equal(viaClient.data.session, null);
  }
});

test('repeated failed sign-ins for one e-mail are rate limited', async () => {
  const { email } = await signUp('limited');
  let status;
  for (let i = 0; i < 12 && status !== 429; i++) {
    ({ status } = await authPost('/token?grant_type=password', { email, password: `wrong-${i}` }));
  }
  assert.equal(status, 429);
  const correct = await authPost('/token?grant_type=password', { email, password });
  assert.equal(correct.status, 429);
  assert.equal(correct.body.error_code, 'over_request_rate_limit');
});

test('a refresh token rotates once; a quick retry gets the same successor', async () => {
  const { session } = await signUp('rotate');
  const first = await refresh(session.refresh_token);
  assert.equal(first.status, 200);
  assert.notEqual(first.body.refresh_token, session.refresh_token);
  assert.equal(claimsOf(first.body.access_token).session_id, claimsOf(session.access_token).session_id);

  // Another tab presenting the same token within the reuse interval is not signed out.
  const retry = await refresh(session.refresh_token);
  assert.equal(retry.status, 200);
  assert.equal(retry.body.refresh_token, first.body.refresh_token);

  const second = await refresh(first.body.refresh_token);
  assert.equal(second.status, 200);
  // The first token is now two generations old: its reuse ends the whole session.
  const reused = await refresh(session.refresh_token);
  assert.equal(reused.status, 400);
  assert.equal(reused.body.error_code, 'refresh_token_already_used');
  const after = await refresh(second.body.refresh_token);
  assert.equal(after.status, 400);
  assert.equal(after.body.error, 'invalid_grant');

  assert.equal((await refresh('made-up-token')).status, 400);
});

test('the client refreshes its session through the server', async () => {
  const { client, session } = await signUp('client-refresh');
  const { data, error } = await client.auth.refreshSession();
  assert.equal(error, null);
  assert.notEqual(data.session.refresh_token, session.refresh_token);
  assert.equal(data.user.id, session.user.id);
});

test('getUser and updateUser change the password and merge metadata', async () => {
  const { client, email, user } = await signUp('update', { first_name: 'Ravi', city: 'Pune' });
  const got = await client.auth.getUser();
  assert.equal(got.error, null);
  assert.equal(got.data.user.id, user.id);

  const updated = await client.auth.updateUser({
    password: 'second-password',
    data: { last_name: 'Kumar', city: null },
  });
  assert.equal(updated.error, null);
  assert.deepEqual(updated.data.user.user_metadata, { first_name: 'Ravi', last_name: 'Kumar' });

  const weak = await client.auth.updateUser({ password: '123' });
  assert.equal(weak.error.code, 'weak_password');

  const old = await newClient().auth.signInWithPassword({ email, password });
  assert.equal(old.error.message, 'Invalid login credentials');
  const fresh = await newClient().auth.signInWithPassword({ email, password: 'second-password' });
  assert.equal(fresh.error, null);
  assert.equal(fresh.data.user.user_metadata.last_name, 'Kumar');
});

test('updateUser changes the e-mail at once and refuses a taken one', async () => {
  const { client } = await signUp('email-from');
  const { email: taken } = await signUp('email-taken');
  const clash = await client.auth.updateUser({ email: taken });
  assert.equal(clash.error.status, 422);
  const target = freshEmail('email-to');
  const moved = await client.auth.updateUser({ email: target });
  assert.equal(moved.error, null);
  assert.equal(moved.data.user.email, target);
  const signIn = await newClient().auth.signInWithPassword({ email: target, password });
  assert.equal(signIn.error, null);
});

test('signing out ends the session: no refresh, and /user refuses its access token', async () => {
  const { client, session } = await signUp('signout');
  const other = await newClient().auth.signInWithPassword({ email: session.user.email, password });
  assert.equal((await client.auth.signOut({ scope: 'local' })).error, null);
  assert.equal((await refresh(session.refresh_token)).status, 400);
  const res = await fetch(`${url}/auth/v1/user`, {
    headers: { apikey: anonKey, authorization: `Bearer ${session.access_token}` },
  });
  assert.equal(res.status, 403);
  assert.equal((await res.json()).error_code, 'session_not_found');
  // A local sign-out leaves the user's other sessions alone; a global one ends them.
  assert.equal((await refresh(other.data.session.refresh_token)).status, 200);
  const third = await newClient().auth.signInWithPassword({ email: session.user.email, password });
  await authPost('/logout?scope=global', {}, third.data.session.access_token);
  const left = psql(`select count(*) from auth.sessions where user_id = '${session.user.id}'`);
  assert.equal(left, '0');
});

test('a recovery link redirects back with a session the client can install, once', async () => {
  const { email, user } = await signUp('recover');
  const asked = await newClient().auth.resetPasswordForEmail(email, {
    redirectTo: 'http://localhost:5173/login',
  });
  assert.equal(asked.error, null);
  const { link, target, params } = await followRecoveryLink(email);
  assert.equal(target, 'http://localhost:5173/login');
  assert.equal(params.type, 'recovery');
  assert.equal(params.token_type, 'bearer');
  assert.ok(Number(params.expires_in) > 0 && Number(params.expires_at) > Date.now() / 1000);

  const client = newClient();
  const installed = await client.auth.setSession({
    access_token: params.access_token,
    refresh_token: params.refresh_token,
  });
  assert.equal(installed.error, null);
  assert.equal(installed.data.user.id, user.id);
  assert.equal((await client.auth.updateUser({ password: 'after-recovery' })).error, null);

  const again = await fetch(link, { redirect: 'manual' });
  const fragment = new URLSearchParams(again.headers.get('location').split('#')[1]);
  assert.equal(fragment.get('error_code'), 'otp_expired');
  assert.equal(fragment.get('access_token'), null);
});

test('recovery answers the same for unknown e-mails and ignores foreign redirects', async () => {
  const unknown = await newClient().auth.resetPasswordForEmail(freshEmail('ghost'), {
    redirectTo: 'http://localhost:5173/login',
  });
  assert.equal(unknown.error, null);

  const { email } = await signUp('foreign');
  await newClient().auth.resetPasswordForEmail(email, { redirectTo: 'https://evil.example/login' });
  const { target, params } = await followRecoveryLink(email);
  assert.ok(target.startsWith(url), `redirected to ${target}`);
  assert.ok(params.access_token);
});

test('a suspended user can neither sign in nor refresh', async () => {
  const { email, session, user } = await signUp('suspended');
  psql(`update auth.users set banned_until = 'infinity' where id = '${user.id}'`);
  const signIn = await newClient().auth.signInWithPassword({ email, password });
  assert.equal(signIn.error.status, 400);
  assert.equal(signIn.data.session, null);
  const refreshed = await refresh(session.refresh_token);
  assert.equal(refreshed.status, 400);
  assert.equal(refreshed.body.error_code, 'user_banned');
  psql(`update auth.users set banned_until = null where id = '${user.id}'`);
  assert.equal((await newClient().auth.signInWithPassword({ email, password })).error, null);
});

test('forged and malformed tokens are refused at /user', async () => {
  const { session } = await signUp('forged');
  const [head, body] = session.access_token.split('.');
  const claims = claimsOf(session.access_token);
  const tampered = `${head}.${Buffer.from(JSON.stringify({ ...claims, sub: '00000000-0000-4000-8000-000000000000' })).toString('base64url')}.${session.access_token.split('.')[2]}`;
  const unsigned = `${Buffer.from('{"alg":"none"}').toString('base64url')}.${body}.`;
  for (const token of [tampered, unsigned, 'not-a-jwt']) {
    const res = await fetch(`${url}/auth/v1/user`, {
      headers: { apikey: anonKey, authorization: `Bearer ${token}` },
    });
    assert.equal(res.status, 403, token);
  }
});
