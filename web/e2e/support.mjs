// Shared end-to-end helpers: the real server's address, database fixtures and a headless Chromium.
import { execFileSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { mkdirSync } from 'node:fs';
import { chromium } from 'playwright-core';

export const url = process.env.KAVINORA_URL ?? '';
const conninfo = process.env.KAVINORA_DB_CONNINFO ?? '';
if (!url || !conninfo) throw new Error('KAVINORA_URL and KAVINORA_DB_CONNINFO must be set (scripts/test-env.sh)');

export const PASSWORD = 'e2e-Passw0rd!';
export const MASTER_PASSWORD = '246810';
export const shotsDir = new URL('../../test-output/', import.meta.url).pathname;
mkdirSync(shotsDir, { recursive: true });

/** Runs SQL as the database owner and returns the unaligned output. */
export function psql(sql) {
    return execFileSync('psql', [conninfo, '-v', 'ON_ERROR_STOP=1', '-Atq', '-c', sql], { encoding: 'utf8' }).trim();
}

/** A SQL string literal. */
export const lit = (text) => `'${String(text).replaceAll("'", "''")}'`;

let anonKey = '';
async function publicKey() {
    if (!anonKey) anonKey = (await (await fetch(`${url}/config.json`)).json()).supabaseAnonKey;
    return anonKey;
}

/** Creates an account through the server's sign-up; returns its id. */
export async function signUp(email) {
    const key = await publicKey();
    const response = await fetch(`${url}/auth/v1/signup`, {
        method: 'POST',
        headers: { apikey: key, authorization: `Bearer ${key}`, 'content-type': 'application/json' },
        body: JSON.stringify({ email, password: PASSWORD, data: {} }),
    });
    const body = await response.json();
    const id = body.user?.id ?? body.id;
    if (!response.ok || !id) throw new Error(`sign-up failed: ${response.status} ${JSON.stringify(body)}`);
    return id;
}

/** Adds a member of `clinicId` with a staff row, its permission rows and a membership. */
export async function addMember(clinicId, role, { name = 'Meera', modules = [], current = true } = {}) {
    const email = `e2e-${role}-${randomUUID().slice(0, 8)}@kavinora.test`;
    const userId = await signUp(email);
    const staffId = psql(`
        insert into public.clinic_members (clinic_id, user_id, role, is_current)
        values (${lit(clinicId)}, ${lit(userId)}, ${lit(role)}, ${current});
        insert into public.staff (clinic_id, user_id, role, name, email, is_active)
        values (${lit(clinicId)}, ${lit(userId)}, ${lit(role)}, ${lit(name)}, ${lit(email)}, true)
        returning id;`);
    for (const module of modules) {
        psql(`insert into public.staff_permissions (staff_id, module, can_read) values (${lit(staffId)}, ${lit(module)}, true)`);
    }
    return { email, userId, staffId };
}

/** A fresh clinic with an admin; options set a master password or leave onboarding open. */
export async function newClinic({ name = 'Smile Dental', masterPassword = false, onboarding = false, colour = '#0f766e' } = {}) {
    const clinicId = randomUUID();
    psql(`
        insert into public.clinics (id, name, slug) values (${lit(clinicId)}, ${lit(name)}, ${lit(`e2e-${clinicId.slice(0, 8)}`)});
        insert into public.clinic_settings (clinic_id, clinic_name, phone, address, primary_color, secondary_color, onboarding_dismissed, master_password_set)
        values (${lit(clinicId)}, ${lit(name)}, '9876543210', 'MG Road, Pune', ${lit(colour)}, '#273d82', ${!onboarding}, ${masterPassword});
        insert into public.clinic_wallet (clinic_id, balance) values (${lit(clinicId)}, 0);`);
    if (masterPassword) {
        psql(`insert into private.clinic_secrets (clinic_id, master_password_hash)
              values (${lit(clinicId)}, crypt(${lit(MASTER_PASSWORD)}, gen_salt('bf')))`);
    }
    const admin = await addMember(clinicId, 'admin', { name: 'Meera Rao' });
    return { clinicId, admin };
}

/** Starts headless Chromium as the test environment allows. */
export function launch() {
    return chromium.launch({
        executablePath: '/usr/bin/chromium',
        args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
    });
}

/** A 1280×800 context whose pages skip the splash unless `splash` is true. */
export async function newContext(browser, { splash = false } = {}) {
    const context = await browser.newContext({ baseURL: url, viewport: { width: 1280, height: 800 }, serviceWorkers: 'block' });
    if (!splash) await context.addInitScript(() => window.sessionStorage.setItem('splash_shown', '1'));
    return context;
}

/** Signs in on the sign-in screen and waits for the workspace. */
export async function signIn(page, email, { remember = false } = {}) {
    await page.goto('/login');
    await page.getByLabel('Email').fill(email);
    await page.getByLabel('Password').fill(PASSWORD);
    if (remember) await page.getByLabel('Remember me').check();
    await page.getByRole('button', { name: 'Login' }).click();
    await page.waitForURL('**/home');
    await page.getByRole('navigation', { name: 'Pages' }).waitFor();
}

/** Polls `probe` until it returns true or the time runs out. */
export async function eventually(probe, timeoutMs = 10000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
        if (await probe()) return;
        if (Date.now() > until) throw new Error('condition not met in time');
        await new Promise((r) => setTimeout(r, 100));
    }
}
