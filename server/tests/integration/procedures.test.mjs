// The public procedures of the booking and consent pages, called without a session: what they
// return, what they refuse, and that coupons and consent links are single-use.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { anonClient, loadFixture, sql } from './rowrules-support.mjs';

let g;
let anon;
const slug = 'rr1-root';

// A Tuesday far enough ahead to be free and inside the default opening hours.
const day = (() => {
    const d = new Date(Date.now() + 21 * 86400000);
    d.setUTCDate(d.getUTCDate() + ((9 - d.getUTCDay()) % 7));
    return d.toISOString().slice(0, 10);
})();
const booking = (overrides) => ({
    p_clinic_id: g.root, p_name: 'Meera Iyer', p_phone: '9123456780', p_age: 34, p_gender: 'Female',
    p_date: day, p_time: '09:00', p_duration_minutes: 30, p_notes: null, ...overrides,
});

before(async () => {
    g = (await loadFixture())[1];
    anon = anonClient();
});

test('the booking page reads the clinic by its slug and nothing for an unknown one', async () => {
    const { data, error } = await anon.rpc('get_clinic_booking_info', { p_slug: slug });
    assert.equal(error, null);
    assert.equal(data.length, 1);
    assert.equal(data[0].clinic_id, g.root);
    assert.equal(data[0].doctor_count, 1);
    assert.equal((await anon.rpc('get_clinic_booking_color', { p_slug: slug })).data, '#1c284a');
    assert.equal((await anon.rpc('get_clinic_booking_alert_phone', { p_slug: slug })).data, '9800000001');
    assert.deepEqual((await anon.rpc('get_clinic_booking_info', { p_slug: 'no-such-clinic' })).data, []);
});

test('an online booking creates a pending appointment for the patient found by phone', async () => {
    const first = await anon.rpc('create_public_booking', booking({}));
    assert.equal(first.error, null, first.error?.message);
    const second = await anon.rpc('create_public_booking', booking({ p_time: '11:30', p_name: 'M. Iyer' }));
    assert.equal(second.error, null, second.error?.message);
    const rows = sql(`select a.status, a.source, p.clinic_id, p.name from public.appointments a
        join public.patients p on p.id = a.patient_id where p.phone = '9123456780' order by a.time`);
    assert.deepEqual(rows, [['pending', 'online', g.root, 'Meera Iyer'], ['pending', 'online', g.root, 'Meera Iyer']]);
    const { data: busy } = await anon.rpc('get_public_busy_slots', { p_clinic_id: g.root, p_date: day });
    assert.deepEqual(busy.map((b) => b.appt_time.slice(0, 5)), ['09:00', '11:30']);
});

test('bookings are refused with a reason', async () => {
    const sunday = new Date(`${day}T00:00:00Z`);
    sunday.setUTCDate(sunday.getUTCDate() + 5);
    const cases = [
        [{ p_time: '09:15' }, /just been taken/],
        [{ p_date: '2020-01-07' }, /already passed/],
        [{ p_date: sunday.toISOString().slice(0, 10) }, /closed/],
        [{ p_time: '21:00' }, /closed/],
        [{ p_phone: '12345' }, /10-digit/],
        [{ p_name: '   ' }, /name/],
        [{ p_date: 'tomorrow' }, /valid date/],
        [{ p_clinic_id: '00000000-0000-4000-8000-000000000000' }, /no longer active/],
    ];
    for (const [overrides, reason] of cases) {
        const { error } = await anon.rpc('create_public_booking', booking({ p_phone: '9000011111', ...overrides }));
        assert.match(error?.message ?? 'accepted', reason, JSON.stringify(overrides));
    }
});

test('a coupon is checked, then redeemed once even when two redemptions race', async () => {
    const code = 'RR1CODE1';
    assert.deepEqual((await anon.rpc('check_privilege_coupon', { p_slug: slug, p_code: code })).data,
        { valid: true, reason: '' });
    assert.equal((await anon.rpc('check_privilege_coupon', { p_slug: 'rr2-root', p_code: code })).data.valid, false,
        'another clinic\'s code is not valid here');
    const redeem = () => anon.rpc('redeem_privilege_coupon',
        { p_slug: slug, p_code: code, p_name: 'Meera Iyer', p_phone: '9123456780' });
    const results = await Promise.all([redeem(), redeem(), redeem()]);
    assert.deepEqual(results.map((r) => r.data).sort(), [false, false, true]);
    const after = (await anon.rpc('check_privilege_coupon', { p_slug: slug, p_code: code })).data;
    assert.deepEqual(after, { valid: false, reason: 'This coupon has already been used.' });
    const campaign = (await anon.rpc('get_active_offer_campaign', { p_slug: slug })).data;
    assert.equal(campaign.campaign_id, g.offer_campaigns);
    assert.deepEqual(campaign.offers.map((o) => o.label), ['Free scaling']);
});

test('a coupon cannot be redeemed without a booking just made by that phone', async () => {
    const { data } = await anon.rpc('redeem_privilege_coupon',
        { p_slug: 'rr2-root', p_code: 'RR2CODE1', p_name: 'X', p_phone: '9999999999' });
    assert.equal(data, false);
});

test('a consent link is read and signed once; an expired one is neither', async () => {
    const token = sql("select md5('rr1link')")[0][0];
    const [link] = (await anon.rpc('get_consent_link', { p_token: token })).data;
    assert.equal(link.status, 'pending');
    assert.equal(link.patient_name, 'rr1 Patient');
    assert.equal(link.clinic_name, 'rr1 Root');
    const sign = () => anon.rpc('sign_consent_link',
        { p_token: token, p_signature_name: 'rr1 Patient', p_signature_data_url: 'data:image/png;base64,iVBORw0KGgo=' });
    assert.equal((await sign()).data, true);
    assert.equal((await sign()).data, false);
    assert.equal((await anon.rpc('get_consent_link', { p_token: token })).data[0].status, 'signed');

    const late = sql("select md5('rr1late')")[0][0];
    sql(`insert into public.consent_links (clinic_id, patient_id, token, expires_at, created_at)
         values ('${g.root}', '${g.patients}', '${late}', now() - interval '1 minute', now() - interval '6 minutes')`);
    const [expired] = (await anon.rpc('get_consent_link', { p_token: late })).data;
    assert.deepEqual([expired.status, expired.patient_name], ['expired', null]);
    assert.equal((await anon.rpc('sign_consent_link',
        { p_token: late, p_signature_name: 'X', p_signature_data_url: 'data:image/png;base64,AAAA' })).data, false);
    assert.deepEqual((await anon.rpc('get_consent_link', { p_token: 'not-a-token' })).data, []);
});

test('anonymous callers reach no table and no signed-in procedure', async () => {
    for (const table of ['patients', 'appointments', 'consent_links', 'privilege_coupons']) {
        const { data } = await anon.from(table).select('*');
        assert.deepEqual(data ?? [], [], table);
    }
    for (const fn of ['clinic_role', 'expire_consent_links']) {
        const { data, error } = await anon.rpc(fn);
        assert.ok(error !== null || data === null, fn);
    }
});
