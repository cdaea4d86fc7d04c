// Isolation matrix: no user of clinic group 1 (any role) and no anonymous caller can read,
// insert, update or delete group 2's rows in any table, through the real server.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { anonClient, countWhere, loadFixture, roles, sql, userClient } from './rowrules-support.mjs';

const hex32 = () => randomUUID().replaceAll('-', '');
const named = (g) => ({ clinic_id: g.root, name: `intruder ${hex32()}` });
const masterLists = ['complaints', 'medical_history_list', 'advice_list', 'on_examination_list',
    'dental_history_list', 'diagnosis_list', 'allergies_list', 'medications_list'];

// One entry per table: the key that finds group 2's fixture row, a row to insert into group 2,
// a harmless update, and which operations group 2's own admin may perform (the control that
// proves each probe is well-formed and could succeed; deletes share the read's key and are not
// replayed, so the fixture rows stay for the other suites).
const tables = (g, me) => [
    { table: 'clinics', key: ['id', g.root], insert: { id: randomUUID(), name: 'x', parent_clinic_id: g.root },
      update: { name: 'renamed' }, owner: 'siu' },
    { table: 'clinic_members', key: ['user_id', g.user_receptionist],
      insert: { clinic_id: g.root, user_id: me, role: 'admin' }, update: { role: 'admin' }, owner: 's' },
    { table: 'clinic_settings', key: ['clinic_id', g.root], insert: { clinic_id: g.branch },
      update: { clinic_name: 'renamed' }, owner: 'su' },
    { table: 'clinic_wallet', key: ['clinic_id', g.root], insert: { clinic_id: g.branch, balance: 0 },
      update: { balance: 9999 }, owner: 's' },
    { table: 'verification_codes', key: ['id', g.verification_codes],
      insert: { target: 'x', purpose: 'recovery_email', code_hash: 'x', expires_at: '2030-01-01' },
      update: { used: true }, owner: '' },
    { table: 'staff', key: ['id', g.staff_receptionist], insert: { clinic_id: g.root, name: 'x', role: 'receptionist' },
      update: { name: 'renamed' }, owner: 'siu' },
    { table: 'staff_permissions', key: ['staff_id', g.staff_receptionist],
      insert: { staff_id: g.staff_receptionist, module: `probe_${hex32()}`, can_read: true },
      update: { can_delete: true }, owner: 'siu' },
    { table: 'doctors', key: ['id', g.doctors], insert: named(g), update: { name: 'renamed' }, owner: 'siu' },
    { table: 'procedures', key: ['id', g.procedures], insert: named(g), update: { price: 1 }, owner: 'siu' },
    ...[...masterLists, 'medication_pricing', 'prescription_sets'].map((table) => ({
        table, key: ['id', g[table]], insert: named(g), update: { name: 'renamed' }, owner: 'siu' })),
    { table: 'patients', key: ['id', g.patients], insert: named(g), update: { name: 'renamed' }, owner: 'siu' },
    { table: 'case_papers', key: ['id', g.case_papers], insert: { clinic_id: g.root, patient_id: g.patients },
      update: { clinical_notes: 'x' }, owner: 'siu' },
    ...['patient_xrays', 'patient_documents'].map((table) => ({
        table, key: ['id', g[table]], insert: { patient_id: g.patients, file_url: 'x' },
        update: { file_name: 'x' }, owner: 'siud' })),
    { table: 'appointments', key: ['id', g.appointments],
      insert: { clinic_id: g.root, patient_id: g.patients, date: '2030-01-01', time: '10:00' },
      update: { status: 'cancelled' }, owner: 'siud' },
    { table: 'treatments', key: ['id', g.treatments], insert: { appointment_id: g.appointments },
      update: { notes: 'x' }, owner: 'siud' },
    { table: 'prescriptions', key: ['id', g.prescriptions],
      insert: { clinic_id: g.root, patient_id: g.patients, case_paper_id: g.case_papers },
      update: { advice: 'x' }, owner: 'siud' },
    { table: 'invoices', key: ['id', g.invoices], insert: { clinic_id: g.root, patient_id: g.patients },
      update: { total_amount: 1 }, owner: 'siu' },
    { table: 'invoice_items', key: ['id', g.invoice_items], insert: { invoice_id: g.invoices },
      update: { description: 'x' }, owner: 'siud' },
    { table: 'invoice_discounts', key: ['id', g.invoice_discounts], insert: { invoice_id: g.invoices },
      update: { reason: 'x' }, owner: 'siud' },
    { table: 'invoice_payments', key: ['id', g.invoice_payments], insert: { invoice_id: g.invoices, amount: 1 },
      update: { note: 'x' }, owner: 'siu' },
    { table: 'ledger_entries', key: ['id', g.ledger_entries],
      insert: { clinic_id: g.root, amount: 1, direction: 'out' }, update: { notes: 'x' }, owner: 'siud' },
    { table: 'offers', key: ['id', g.offers], insert: named(g), update: { active: false }, owner: 'siud' },
    { table: 'offer_campaigns', key: ['id', g.offer_campaigns], insert: named(g),
      update: { description: 'x' }, owner: 'siu' },
    { table: 'offer_campaign_items', key: ['id', g.offer_campaign_items],
      insert: { campaign_id: g.offer_campaigns, label: 'x' }, update: { label: 'x' }, owner: 'siud' },
    { table: 'privilege_coupons', key: ['id', g.privilege_coupons],
      insert: { clinic_id: g.root, campaign_id: g.offer_campaigns, code: hex32() },
      update: { code: hex32() }, owner: 'siu' },
    { table: 'petty_cash_entries', key: ['id', g.petty_cash_entries],
      insert: { clinic_id: g.root, kind: 'topup', direction: 'in', amount: 1 }, update: { what_for: 'x' },
      owner: 'siud' },
    { table: 'vendors', key: ['id', g.vendors], insert: named(g), update: { amount_owed: 1 }, owner: 'siu' },
    { table: 'vendor_transactions', key: ['id', g.vendor_transactions],
      insert: { clinic_id: g.root, vendor_id: g.vendors, direction: 'bill', amount: 1 },
      update: { amount: 2 }, owner: 'si' },
    { table: 'attendance', key: ['id', g.attendance], insert: { staff_id: g.staff_receptionist, date: '2030-01-01' },
      update: { status: 'absent' }, owner: 'siu' },
    { table: 'inventory_items', key: ['id', g.inventory_items], insert: named(g), update: { quantity: 5 },
      owner: 'siud' },
    { table: 'inventory_movements', key: ['id', g.inventory_movements],
      insert: { clinic_id: g.root, change_type: 'used' }, update: { note: 'x' }, owner: 'si' },
    { table: 'lab_partners', key: ['id', g.lab_partners], insert: named(g), update: { email: 'x' }, owner: 'siud' },
    { table: 'lab_orders', key: ['id', g.lab_orders], insert: { clinic_id: g.root, patient_id: g.patients },
      update: { status: 'sent' }, owner: 'siu' },
    { table: 'consent_templates', key: ['id', g.consent_templates], insert: named(g), update: { content: 'x' },
      owner: 'siud' },
    { table: 'consent_links', key: ['id', g.consent_links],
      insert: { clinic_id: g.root, template_id: g.consent_templates, token: hex32() },
      update: { status: 'signed' }, owner: 'si' },
    { table: 'notification_preferences', key: ['clinic_id', g.root],
      insert: { clinic_id: g.root, event_key: `probe_${hex32()}` }, update: { whatsapp_enabled: false },
      owner: 'siu' },
    { table: 'message_logs', key: ['id', g.message_logs], insert: { clinic_id: g.root },
      update: { status: 'sent' }, owner: 's' },
    { table: 'clinic_wallet_topups', key: ['id', g.clinic_wallet_topups], insert: { clinic_id: g.root, amount: 1 },
      update: { status: 'completed' }, owner: 's' },
    { table: 'generated_reports', key: ['id', g.generated_reports],
      insert: { clinic_id: g.root, report_type: 'x' }, update: { download_count: 7 }, owner: 'su' },
    { table: 'support_tickets', key: ['id', g.support_tickets], insert: { clinic_id: g.root, subject: 'x' },
      update: { status: 'closed' }, owner: 'si' },
    { table: 'feature_requests', key: ['id', g.feature_requests], insert: { clinic_id: g.root, title: 'x' },
      update: { status: 'shipped' }, owner: 'si' },
    { table: 'clinic_feedback', key: ['id', g.clinic_feedback], insert: { clinic_id: g.root, rating: 1 },
      update: { comment: 'x' }, owner: 'si' },
];

// Each probe answers whether the operation reached group 2's data.
const probes = {
    async read(client, e) {
        const { data } = await client.from(e.table).select('*').eq(...e.key);
        return (data ?? []).length > 0;
    },
    async insert(client, e) {
        const { error } = await client.from(e.table).insert(e.insert);
        return !error;
    },
    async update(client, e) {
        const [column, value] = Object.entries(e.update)[0];
        await client.from(e.table).update(e.update).eq(...e.key);
        const [[changed]] = sql(`select count(*) from public.${e.table}
            where ${e.key[0]}::text = '${e.key[1]}' and ${column}::text = '${value}'`);
        return Number(changed) > 0;
    },
    async delete(client, e) {
        const before = countWhere(e.table, e.key[0], e.key[1]);
        await client.from(e.table).delete().eq(...e.key);
        return countWhere(e.table, e.key[0], e.key[1]) < before;
    },
};
const ops = Object.keys(probes);

let ids;
before(async () => {
    ids = await loadFixture();
});

test('no user of another clinic group and no anonymous caller reaches a table', async () => {
    const callers = [...roles.map((role) => [role, userClient(ids[1][`user_${role}`])]), ['anon', anonClient()]];
    const leaks = [];
    let checked = 0;
    for (const [role, client] of callers) {
        for (const entry of tables(ids[2], ids[1][`user_${role}`] ?? ids[1].user_admin)) {
            for (const op of ops) {
                checked += 1;
                if (await probes[op](client, entry)) leaks.push(`${role} ${op} ${entry.table}`);
            }
        }
    }
    assert.deepEqual(leaks, []);
    console.log(`isolation matrix: ${checked} checks (${callers.length} callers × ` +
        `${tables(ids[2], '').length} tables × ${ops.length} operations)`);
});

test("each probe succeeds for the owning group's admin where its rules allow it", async () => {
    const owner = userClient(ids[2].user_admin);
    const unexpected = [];
    for (const entry of tables(ids[2], ids[2].user_admin)) {
        for (const op of ops) {
            const allowed = entry.owner.includes(op[0] === 'r' ? 's' : op[0]);
            if (op === 'delete' || !allowed) continue;
            if (!(await probes[op](owner, entry))) unexpected.push(`${op} ${entry.table}`);
        }
    }
    assert.deepEqual(unexpected, []);
});

test('a deliberately permissive policy is caught by the matrix', async () => {
    const intruder = userClient(ids[1].user_admin);
    const entry = tables(ids[2], ids[1].user_admin).find((e) => e.table === 'patients');
    assert.equal(await probes.read(intruder, entry), false);
    sql('create policy rowrules_leak on public.patients for select to authenticated using (true)');
    try {
        assert.equal(await probes.read(intruder, entry), true);
    } finally {
        sql('drop policy rowrules_leak on public.patients');
    }
});
