// Row rules inside one clinic group: bootstrap of a new clinic, branch and root scoping,
// permission flags, server-managed columns, suspension and master-password guarded deletes.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { createHash, randomUUID } from 'node:crypto';
import { loadFixture, sql, userClient } from './rowrules-support.mjs';

let ids;
let g;
const as = (role) => userClient(g[`user_${role}`]);
const newUser = () => {
    const id = randomUUID();
    sql(`insert into auth.users (id, email, encrypted_password) values ('${id}', '${id}@rowrules.test', 'x')`);
    return id;
};

before(async () => {
    ids = await loadFixture();
    g = ids[1];
});

test('a new user creates a clinic with everything it needs, and a branch under it', async () => {
    const owner = newUser();
    const client = userClient(owner);
    const clinicId = randomUUID();
    const steps = [
        ['clinics', { id: clinicId, name: 'Smile Care', slug: `smile-care-${clinicId.slice(0, 6)}` }],
        ['clinic_members', { clinic_id: clinicId, user_id: owner, role: 'admin' }],
        ['clinic_settings', { clinic_id: clinicId, clinic_name: 'Smile Care', owner_id: owner, chairs: 2 }],
        ['clinic_wallet', { clinic_id: clinicId, balance: 0 }],
        ['staff', { user_id: owner, clinic_id: clinicId, name: 'Asha Rao', role: 'admin' }],
        ['doctors', { clinic_id: clinicId, name: 'Asha Rao', specialization: '' }],
    ];
    for (const [table, row] of steps) {
        const { error } = await client.from(table).insert(row);
        assert.equal(error, null, `${table}: ${error?.message}`);
    }
    assert.equal((await client.rpc('clinic_role')).data, 'admin');
    const { data: procedures } = await client.from('procedures').select('name, price');
    assert.equal(procedures.length, 12);
    assert.ok(procedures.every((p) => Number(p.price) > 0));
    const { data: current } = await client.from('clinic_members').select('is_current');
    assert.deepEqual(current, [{ is_current: true }]);

    const branchId = randomUUID();
    for (const [table, row] of [
        ['clinics', { id: branchId, name: 'Smile Care - Indiranagar', parent_clinic_id: clinicId }],
        ['clinic_members', { clinic_id: branchId, user_id: owner, role: 'admin', is_current: false }],
        ['clinic_settings', { clinic_id: branchId, clinic_name: 'Smile Care - Indiranagar' }],
        ['clinic_wallet', { clinic_id: branchId, balance: 0 }],
        ['staff', { user_id: owner, clinic_id: branchId, name: 'Asha Rao', role: 'admin' }],
    ]) {
        const { error } = await client.from(table).insert(row);
        assert.equal(error, null, `branch ${table}: ${error?.message}`);
    }
    const { data: branches } = await client.from('clinics').select('id')
        .or(`id.eq.${clinicId},parent_clinic_id.eq.${clinicId}`);
    assert.equal(branches.length, 2);
    const { data: settings } = await client.from('clinic_settings').select('clinic_id');
    assert.deepEqual(settings, [{ clinic_id: clinicId }], 'the creator stays in the root');

    const strangerId = newUser();
    const stranger = userClient(strangerId);
    const refused = [
        ['clinic_members', { clinic_id: clinicId, user_id: strangerId, role: 'admin' }],
        ['clinic_members', { clinic_id: branchId, user_id: strangerId, role: 'receptionist' }],
        ['clinics', { id: randomUUID(), name: 'Sneaky branch', parent_clinic_id: clinicId }],
        ['staff', { clinic_id: clinicId, user_id: strangerId, name: 'Sneaky', role: 'admin' }],
        ['clinic_wallet', { clinic_id: branchId, balance: 0 }],
    ];
    for (const [table, row] of refused) {
        const { error } = await stranger.from(table).insert(row);
        assert.notEqual(error, null, `a stranger inserted into ${table}`);
    }
});

test('an owner with a clinic cannot start a second root, and a wallet starts empty', async () => {
    const { error: root } = await as('admin').from('clinics').insert({ id: randomUUID(), name: 'Second' });
    assert.notEqual(root, null);
    const owner = newUser();
    const client = userClient(owner);
    const clinicId = randomUUID();
    await client.from('clinics').insert({ id: clinicId, name: 'Rich' });
    await client.from('clinic_members').insert({ clinic_id: clinicId, user_id: owner, role: 'admin' });
    const { error } = await client.from('clinic_wallet').insert({ clinic_id: clinicId, balance: 5000 });
    assert.notEqual(error, null);
});

test('root-scoped rows are shared by the group, branch-scoped rows stay in their branch', async () => {
    const cases = [
        ['branch_receptionist', 'patients', g.patients, 1],
        ['branch_receptionist', 'invoices', g.invoices, 1],
        ['branch_receptionist', 'appointments', g.appointments, 0],
        ['branch_receptionist', 'appointments', g.branch_appointment, 1],
        ['branch_receptionist', 'doctors', g.doctors, 0],
        ['admin', 'appointments', g.appointments, 1],
        ['admin', 'appointments', g.branch_appointment, 0],
        ['receptionist', 'attendance', g.attendance, 1],
        ['branch_receptionist', 'attendance', g.attendance, 0],
    ];
    for (const [role, table, id, expected] of cases) {
        const { data } = await as(role).from(table).select('id').eq('id', id);
        assert.equal(data.length, expected, `${role} reading ${table}`);
    }
});

test('unfiltered reads of settings and of one\'s own staff row return the current clinic only', async () => {
    const admin = as('admin');
    const { data: settings } = await admin.from('clinic_settings').select('clinic_id');
    assert.deepEqual(settings, [{ clinic_id: g.root }]);
    const { data: staff, error } = await admin.from('staff').select('id').eq('user_id', g.user_admin).maybeSingle();
    assert.equal(error, null);
    assert.equal(staff.id, g.staff_admin);
});

test('permission flags gate writes by module', async () => {
    const cases = [
        ['receptionist', 'appointments', { patient_id: g.patients, date: '2031-02-03', time: '09:00' }, true],
        ['receptionist', 'doctors', { name: 'Dr Flag' }, false],
        ['receptionist', 'inventory_items', { name: 'Masks' }, false],
        ['assistant', 'inventory_items', { name: 'Masks' }, true],
        ['assistant', 'offers', { name: 'Flag offer' }, false],
        ['admin', 'offers', { name: 'Flag offer' }, true],
        ['doctor', 'staff', { name: 'New hire', role: 'assistant' }, false],
        ['doctor', 'consent_templates', { name: 'Extraction consent' }, true],
        ['receptionist', 'ledger_entries', { amount: 10, direction: 'out', category: 'Rent' }, true],
        ['doctor', 'ledger_entries', { amount: 10, direction: 'out', category: 'Rent' }, true],
        ['doctor', 'petty_cash_entries', { kind: 'spend', direction: 'out', amount: 50 }, false],
        ['receptionist', 'petty_cash_entries', { kind: 'spend', direction: 'out', amount: 50 }, true],
    ];
    for (const [role, table, row, allowed] of cases) {
        const { error } = await as(role).from(table).insert(row);
        assert.equal(error === null, allowed, `${role} insert ${table}: ${error?.message}`);
    }
    const { data: deleted } = await as('receptionist').from('doctors').delete().eq('id', g.doctors).select();
    assert.deepEqual(deleted ?? [], []);
});

test('nobody grants themselves rights or changes server-managed values', async () => {
    const receptionist = as('receptionist');
    const attempts = [
        () => receptionist.from('staff_permissions').upsert(
            { staff_id: g.staff_receptionist, module: 'staff', can_read: true, can_write: true,
              can_edit: true, can_delete: true }, { onConflict: 'staff_id,module' }),
        () => receptionist.from('staff').update({ role: 'admin' }).eq('id', g.staff_receptionist),
        () => receptionist.from('clinic_members').update({ role: 'admin' }).eq('user_id', g.user_receptionist),
        () => as('admin').from('clinic_wallet').update({ balance: 100000 }).eq('clinic_id', g.root),
        () => as('admin').from('clinic_wallet_topups').insert({ clinic_id: g.root, amount: 500, status: 'completed' }),
        () => as('admin').from('clinic_settings').update({ master_password_set: true }).eq('clinic_id', g.root),
        () => as('admin').from('clinic_settings').update({ recovery_email_verified: true }).eq('clinic_id', g.root),
        () => as('admin').from('clinic_settings').update({ whatsapp_mode: 'own' }).eq('clinic_id', g.root),
        () => as('admin').from('case_papers').update({ doctor_name: 'Someone' }).eq('id', g.case_papers),
        () => as('admin').from('privilege_coupons').update({ is_used: true }).eq('id', g.privilege_coupons),
        () => as('admin').from('message_logs').insert({ clinic_id: g.root, status: 'sent' }),
        () => as('admin').from('verification_codes').select('code_hash'),
    ];
    for (const attempt of attempts) {
        const { error } = await attempt();
        assert.notEqual(error, null, attempt.toString());
    }
    const [[balance, permissions, role]] = sql(`select
        (select balance from public.clinic_wallet where clinic_id = '${g.root}'),
        (select count(*) from public.staff_permissions where staff_id = '${g.staff_receptionist}' and module = 'staff' and can_write),
        (select role from public.staff where id = '${g.staff_receptionist}')`);
    assert.deepEqual([Number(balance), Number(permissions), role], [100, 0, 'receptionist']);

    const { error } = await receptionist.from('staff').update({ name: 'Priya S' }).eq('id', g.staff_receptionist);
    assert.equal(error, null, 'people still edit their own profile');
});

test('a suspended staff member reaches nothing of the clinic', async () => {
    const suspended = as('suspended');
    assert.equal((await suspended.rpc('clinic_role')).data, null);
    for (const table of ['patients', 'appointments', 'clinic_settings', 'staff']) {
        const { data, error } = await suspended.from(table).select('id');
        assert.equal(error, null, table);
        assert.deepEqual(data, [], table);
    }
    const { error } = await suspended.from('patients').insert({ name: 'Ghost' });
    assert.notEqual(error, null);
});

test('guarded deletes need a live master-password grant of the clinic\'s own password', async () => {
    const admin = as('admin');
    sql(`insert into private.deployment_settings values ('default_master_password', '246810')
         on conflict (name) do update set value = excluded.value`);
    const record = async () => {
        const { data: patient } = await admin.from('patients').insert({ name: 'Delete Me' }).select('id').single();
        const { data: paper } = await admin.from('case_papers')
            .insert({ patient_id: patient.id, visit_number: 1 }).select('id').single();
        const { data: invoice } = await admin.from('invoices')
            .insert({ patient_id: patient.id, status: 'pending', total_amount: 500 }).select('id').single();
        const { data: payment } = await admin.from('invoice_payments')
            .insert({ invoice_id: invoice.id, amount: 100 }).select('id').single();
        return { patients: patient.id, case_papers: paper.id, invoices: invoice.id, invoice_payments: payment.id };
    };
    const tryDeletes = async (rows) => {
        const gone = [];
        for (const table of ['invoice_payments', 'invoices', 'case_papers', 'patients']) {
            const { data } = await admin.from(table).delete().eq('id', rows[table]).select('id');
            if ((data ?? []).length) gone.push(table);
        }
        return gone;
    };

    const rows = await record();
    assert.equal((await admin.rpc('verify_master_password', { code: '246810' })).data, true);
    assert.deepEqual(await tryDeletes(rows), [], 'the default password never unlocks deletes');

    const token = randomUUID();
    sql(`insert into private.otp_verifications (token_hash, user_id, phone, purpose, expires_at)
         values ('${createHash('sha256').update(token).digest('hex')}', '${g.user_admin}', '919800000000',
                 'master_password', now() + interval '5 minutes')`);
    const { error: refusedSet } = await as('doctor').rpc('set_master_password', { p_code: '135790', p_verification_token: token });
    assert.notEqual(refusedSet, null, 'only the owner sets it');
    const { data: set, error } = await admin.rpc('set_master_password', { p_code: '135790', p_verification_token: token });
    assert.equal(error, null);
    assert.equal(set, true);
    const { error: reused } = await admin.rpc('set_master_password', { p_code: '111111', p_verification_token: token });
    assert.notEqual(reused, null, 'a verification token works once');
    const { data: settings } = await admin.from('clinic_settings').select('master_password_set, master_password_hash').single();
    assert.deepEqual(settings, { master_password_set: true, master_password_hash: null });

    assert.deepEqual(await tryDeletes(rows), [], 'no grant yet');
    assert.equal((await admin.rpc('verify_master_password', { code: '246810' })).data, false);
    assert.equal((await admin.rpc('verify_master_password', { code: '135790' })).data, true);
    assert.deepEqual(await tryDeletes(rows), ['invoice_payments', 'invoices', 'case_papers', 'patients']);

    const other = await record();
    sql(`update private.delete_grants set expires_at = now() - interval '1 second' where user_id = '${g.user_admin}'`);
    assert.deepEqual(await tryDeletes(other), [], 'an expired grant unlocks nothing');
});

test('master password attempts are limited per user', async () => {
    const doctor = as('doctor');
    for (let i = 0; i < 5; i += 1) {
        assert.equal((await doctor.rpc('verify_master_password', { code: '000000' })).data, false);
    }
    const { error } = await doctor.rpc('verify_master_password', { code: '135790' });
    assert.match(error?.message ?? '', /Too many attempts/);
    const { error: other } = await as('receptionist').rpc('verify_master_password', { code: '000000' });
    assert.equal(other, null, 'another user is not locked');
});

test('a recovery e-mail is verified by the server once, with its outcomes', async () => {
    const admin = as('admin');
    const verify = async (code) =>
        (await admin.rpc('verify_recovery_email', { p_email: 'rr1@rowrules.test', p_code: code })).data;
    assert.equal(await verify('999999'), 'incorrect');
    assert.equal(await verify('123456'), 'verified');
    assert.equal(await verify('123456'), 'used');
    const { data } = await admin.from('clinic_settings').select('recovery_email, recovery_email_verified').single();
    assert.deepEqual(data, { recovery_email: 'rr1@rowrules.test', recovery_email_verified: true });
    const { error } = await as('receptionist').rpc('verify_recovery_email', { p_email: 'x@y.z', p_code: '1' });
    assert.notEqual(error, null, 'only those who manage verification may');
});

test('a recovery phone is verified only with a fresh token for that phone, and editing it resets the mark', async () => {
    const admin = as('admin');
    const token = randomUUID();
    sql(`insert into private.otp_verifications (token_hash, user_id, phone, purpose, expires_at)
         values ('${createHash('sha256').update(token).digest('hex')}', '${g.user_admin}', '919876500000',
                 'recovery_phone', now() + interval '5 minutes')`);
    const verify = (phone) => admin.rpc('verify_recovery_phone', { p_phone: phone, p_verification_token: token });
    assert.notEqual((await verify('9876500001')).error, null, 'another number');
    assert.equal((await verify('9876500000')).data, true);
    assert.notEqual((await verify('9876500000')).error, null, 'the token is spent');
    const read = async () => (await admin.from('clinic_settings').select('recovery_phone, recovery_phone_verified').single()).data;
    assert.deepEqual(await read(), { recovery_phone: '9876500000', recovery_phone_verified: true });
    await admin.from('clinic_settings').update({ recovery_phone: '9876511111' }).eq('clinic_id', g.root);
    assert.deepEqual(await read(), { recovery_phone: '9876511111', recovery_phone_verified: false });
});
