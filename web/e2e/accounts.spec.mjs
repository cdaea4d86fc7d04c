// Sign-in, remembered and tab-only sessions, sign-out in place, branches and the master password.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { MASTER_PASSWORD, addMember, eventually, launch, lit, newClinic, newContext, psql, shotsDir, signIn, url } from './support.mjs';

let browser;
before(async () => {
    browser = await launch();
});
after(async () => {
    await browser?.close();
});

const primaryShade = (page) =>
    page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--color-primary-900').trim());
const signInHeading = (page) => page.getByRole('heading', { name: 'Welcome to Kavinora' });

describe('sign-in', () => {
    test('a signed-out visit to /home shows the sign-in screen there with the default colours', async () => {
        const context = await newContext(browser);
        const page = await context.newPage();
        await page.goto('/home');
        await signInHeading(page).waitFor();
        assert.equal(new URL(page.url()).pathname, '/home');
        assert.equal(await primaryShade(page), '#1c284a');
        await page.screenshot({ path: `${shotsDir}/sign-in.png` });
        await context.close();
    });

    test('wrong credentials keep the fields and show the error', async () => {
        const context = await newContext(browser);
        const page = await context.newPage();
        await page.goto('/login');
        await page.getByLabel('Email').fill('nobody@kavinora.test');
        await page.getByLabel('Password').fill('wrong-password');
        await page.getByRole('button', { name: 'Login' }).click();
        await page.getByRole('alert').filter({ hasText: 'Invalid email or password.' }).waitFor();
        assert.equal(await page.getByLabel('Email').inputValue(), 'nobody@kavinora.test');
        await context.close();
    });

    test('without "Remember me" the session lives in this tab only', async () => {
        const { admin } = await newClinic();
        const context = await newContext(browser);
        const page = await context.newPage();
        await signIn(page, admin.email);
        const stored = await page.evaluate(() => ({
            local: Object.keys(localStorage).filter((k) => k.endsWith('-auth-token')).length,
            session: Object.keys(sessionStorage).filter((k) => k.endsWith('-auth-token')).length,
        }));
        assert.deepEqual(stored, { local: 0, session: 1 });
        await page.reload();
        await page.getByRole('navigation', { name: 'Pages' }).waitFor();

        const otherTab = await context.newPage();
        await otherTab.goto('/home');
        await signInHeading(otherTab).waitFor();
        const otherContext = await newContext(browser);
        const fresh = await otherContext.newPage();
        await fresh.goto('/home');
        await signInHeading(fresh).waitFor();
        await otherContext.close();
        await context.close();
    });

    test('with "Remember me" another tab is signed in with the clinic colours, and /login still shows the defaults', async () => {
        const { admin } = await newClinic();
        const context = await newContext(browser);
        const page = await context.newPage();
        await signIn(page, admin.email, { remember: true });
        const otherTab = await context.newPage();
        await otherTab.goto('/finance');
        await otherTab.getByRole('navigation', { name: 'Pages' }).waitFor();
        assert.equal(new URL(otherTab.url()).pathname, '/finance');
        assert.equal(await primaryShade(otherTab), '#0f766e');

        await otherTab.goto('/login');
        await signInHeading(otherTab).waitFor();
        assert.equal(await primaryShade(otherTab), '#1c284a');
        await context.close();
    });

    test('signing out shows the sign-in screen in place at the open address', async () => {
        const { admin } = await newClinic();
        const context = await newContext(browser);
        const page = await context.newPage();
        await signIn(page, admin.email);
        await page.getByRole('button', { name: 'Finance' }).click();
        await page.getByRole('button', { name: 'Account menu' }).click();
        await page.getByRole('menuitem', { name: 'Sign Out' }).click();
        await signInHeading(page).waitFor();
        assert.equal(new URL(page.url()).pathname, '/finance');
        await context.close();
    });

    test('the reset request switches to the link-sent notice', async () => {
        const context = await newContext(browser);
        const page = await context.newPage();
        await page.goto('/login');
        await page.getByRole('button', { name: 'Forgot your password?' }).click();
        await page.getByRole('heading', { name: 'Reset your password' }).waitFor();
        await page.getByLabel('Email').fill('someone@kavinora.test');
        await page.getByRole('button', { name: 'Send Reset Link' }).click();
        await page.getByText('If an account exists for someone@kavinora.test, a password reset link is on its way.').waitFor();
        await context.close();
    });
});

describe('branches', () => {
    test('an admin creates a branch, sees it listed after the root and switches to it', async () => {
        const { clinicId, admin } = await newClinic({ name: 'Smile Dental' });
        const context = await newContext(browser);
        const page = await context.newPage();
        await signIn(page, admin.email);
        const switcher = page.locator('.branch-button');
        await switcher.click();
        await page.getByRole('button', { name: '+ Add new branch' }).click();
        const dialog = page.getByRole('dialog', { name: 'Add a new branch' });
        await dialog.getByLabel('Branch name').fill('  Smile Dental - Baner  ');
        await dialog.getByLabel('Address').fill('Baner Road, Pune');
        await dialog.getByRole('button', { name: 'Create branch' }).click();
        await dialog.waitFor({ state: 'detached' });

        const branchId = psql(`select id from public.clinics where parent_clinic_id = ${lit(clinicId)}`);
        assert.match(branchId, /^[0-9a-f-]{36}$/);
        assert.equal(psql(`select name from public.staff where clinic_id = ${lit(branchId)}`), 'Meera Rao');
        await switcher.click();
        const items = page.getByRole('menu', { name: 'Branches' }).getByRole('menuitem');
        await eventually(async () => (await items.count()) === 2);
        assert.match(await items.nth(0).innerText(), /Smile Dental\s+MG Road, Pune/);
        assert.match(await items.nth(1).innerText(), /^Smile Dental - Baner\n/);

        await Promise.all([page.waitForEvent('load'), items.nth(1).click()]);
        await page.getByRole('navigation', { name: 'Pages' }).waitFor();
        await eventually(async () => /Smile Dental - Baner\s+Baner Road, Pune/.test(await switcher.innerText()));
        assert.equal(psql(`select clinic_id from public.clinic_members where user_id = ${lit(admin.userId)} and is_current`), branchId);
        await context.close();
    });
});

describe('master password', () => {
    test('the dashboard asks for it once per browser session and tab', async () => {
        const { admin } = await newClinic({ masterPassword: true });
        const context = await newContext(browser);
        const page = await context.newPage();
        await signIn(page, admin.email);
        const dialog = page.getByRole('dialog', { name: 'Enter master password' });
        await dialog.waitFor();
        await dialog.getByLabel('Master password').fill('12ab34 5');
        assert.equal(await dialog.getByLabel('Master password').inputValue(), '12345');
        await dialog.getByLabel('Master password').fill('111111');
        await dialog.getByRole('button', { name: 'Unlock' }).click();
        await dialog.getByText('Incorrect password.').waitFor();
        assert.equal(await dialog.getByLabel('Master password').inputValue(), '');
        await dialog.getByLabel('Master password').fill(MASTER_PASSWORD);
        await dialog.getByRole('button', { name: 'Unlock' }).click();
        await dialog.waitFor({ state: 'detached' });

        await page.reload();
        await page.getByRole('heading', { name: 'Dashboard' }).waitFor();
        assert.equal(await dialog.count(), 0);
        await page.goto('/finance');
        await page.getByRole('navigation', { name: 'Pages' }).waitFor();
        assert.equal(await dialog.count(), 0);
        await context.close();
    });

    test('the first-run dialog waits for the code widget and remembers a skip', async () => {
        const { clinicId, admin } = await newClinic({ onboarding: true });
        const context = await newContext(browser);
        const page = await context.newPage();
        await signIn(page, admin.email);
        const dialog = page.getByRole('dialog', { name: 'Let us get your clinic ready' });
        await dialog.getByText('We will send a code on WhatsApp to ••••••3210 to confirm it is you.').waitFor();
        assert.equal(await dialog.getByRole('button', { name: 'Set password →' }).isDisabled(), true);
        await dialog.getByRole('button', { name: 'Skip' }).click();
        await dialog.waitFor({ state: 'detached' });
        await eventually(() => psql(`select onboarding_dismissed from public.clinic_settings where clinic_id = ${lit(clinicId)}`) === 't');
        await page.reload();
        await page.getByRole('heading', { name: 'Dashboard' }).waitFor();
        assert.equal(await dialog.count(), 0);
        await context.close();
    });

    test('the first-run dialog sets the master password with the WhatsApp code from the outbox', async () => {
        const { clinicId, admin } = await newClinic({ onboarding: true });
        const context = await newContext(browser);
        const page = await context.newPage();
        await signIn(page, admin.email);
        const dialog = page.getByRole('dialog', { name: 'Let us get your clinic ready' });
        await dialog.getByRole('button', { name: 'Send me the code' }).click();
        await dialog.getByText('Code sent to ••••••3210').waitFor();
        const messages = await (await fetch(`${url}/outbox?limit=20`)).json();
        const { code } = messages.find((m) => m.channel === 'whatsapp' && m.recipient === '919876543210').variables;

        await dialog.getByLabel('Code').fill(code === '000000' ? '000001' : '000000');
        await dialog.getByLabel('New master password').fill('135790');
        await dialog.getByLabel('Type it again').fill('135790');
        await dialog.getByRole('button', { name: 'Set password →' }).click();
        await dialog.getByText('Incorrect or expired code.').waitFor();

        await dialog.getByLabel('Code').fill(code);
        await dialog.getByRole('button', { name: 'Set password →' }).click();
        await dialog.waitFor({ state: 'detached' });
        const stored = psql(`select cs.master_password_set, s.master_password_hash = crypt('135790', s.master_password_hash)
            from public.clinic_settings cs join private.clinic_secrets s using (clinic_id) where clinic_id = ${lit(clinicId)}`);
        assert.equal(stored, 't|t');
        await context.close();
    });

    test('a guarded delete is refused until the clinic has its own master password and a live grant', async () => {
        const { clinicId, admin } = await newClinic({ masterPassword: false });
        const patientId = psql(`insert into public.patients (clinic_id, name, phone) values (${lit(clinicId)}, 'Asha Patil', '9800011111') returning id`);
        const context = await newContext(browser);
        const page = await context.newPage();
        await signIn(page, admin.email);
        const deleteAfterCheck = (code) =>
            page.evaluate(async ({ base, id, code }) => {
                const key = Object.keys(sessionStorage).find((k) => k.endsWith('-auth-token'));
                const token = JSON.parse(sessionStorage.getItem(key)).access_token;
                const config = await (await fetch('/config.json')).json();
                const headers = { apikey: config.supabaseAnonKey, authorization: `Bearer ${token}`, 'content-type': 'application/json' };
                await fetch(`${base}/rest/v1/rpc/verify_master_password`, { method: 'POST', headers, body: JSON.stringify({ code }) });
                await fetch(`${base}/rest/v1/patients?id=eq.${id}`, { method: 'DELETE', headers });
            }, { base: url, id: patientId, code });
        const remaining = () => psql(`select count(*) from public.patients where id = ${lit(patientId)}`);
        await deleteAfterCheck(MASTER_PASSWORD);
        assert.equal(remaining(), '1', 'no master password of its own: refused');
        psql(`insert into private.clinic_secrets (clinic_id, master_password_hash) values (${lit(clinicId)}, crypt(${lit(MASTER_PASSWORD)}, gen_salt('bf')))`);
        await deleteAfterCheck('111111');
        assert.equal(remaining(), '1', 'wrong code: refused');
        await deleteAfterCheck(MASTER_PASSWORD);
        assert.equal(remaining(), '0', 'right code: the grant lets the delete through');
        await context.close();
    });
});

describe('roles', () => {
    test('a doctor opening a patient address keeps the id and sees the Patients page', async () => {
        const { clinicId } = await newClinic();
        const doctor = await addMember(clinicId, 'in_house_doctor', { name: 'Kiran', modules: ['dashboard', 'patients'] });
        const context = await newContext(browser);
        const page = await context.newPage();
        await signIn(page, doctor.email);
        await page.goto('/patients/3f1c9a8e-0000-4000-8000-000000000001');
        await page.getByRole('navigation', { name: 'Pages' }).waitFor();
        assert.equal(new URL(page.url()).pathname, '/patients/3f1c9a8e-0000-4000-8000-000000000001');
        assert.equal(await page.getByRole('button', { name: 'Patients' }).getAttribute('aria-current'), 'page');
        const labels = await page.getByRole('navigation', { name: 'Pages' }).getByRole('button').allInnerTexts();
        assert.deepEqual(labels.map((l) => l.trim()), ['Dashboard', 'Patients']);
        await page.getByRole('button', { name: 'Account menu' }).click();
        await page.getByRole('menu', { name: 'Account' }).getByText('Dr. Kiran').waitFor();
        await context.close();
    });
});
