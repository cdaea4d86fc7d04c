// The workspace frame: addresses and history, appearance, Control Center, splash and the bell.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { eventually, launch, lit, newClinic, newContext, psql, shotsDir, signIn } from './support.mjs';

let browser;
let clinic;
let context;
let page;
before(async () => {
    browser = await launch();
    clinic = await newClinic({ name: 'Smile Dental', colour: '#0f766e' });
    context = await newContext(browser);
    page = await context.newPage();
    await signIn(page, clinic.admin.email, { remember: true });
});
after(async () => {
    await browser?.close();
});

const path = () => new URL(page.url()).pathname;
const nav = () => page.getByRole('navigation', { name: 'Pages' });
const ccCurrent = async () =>
    (await page.getByRole('navigation', { name: 'Control Center' }).locator('[aria-current="page"]').innerText()).trim();
const current = async () => (await nav().locator('[aria-current="page"]').innerText()).trim();

describe('addresses and history', () => {
    test('/ADMIN/STAFF opens the dashboard at /home; /admin/STAFF opens Staff at /admin/staff', async () => {
        await page.goto('/ADMIN/STAFF');
        await page.getByRole('heading', { name: 'Dashboard' }).waitFor();
        await eventually(() => path() === '/home');
        await page.goto('/admin/STAFF');
        await page.getByRole('navigation', { name: 'Control Center' }).waitFor();
        await eventually(() => path() === '/admin/staff');
        assert.equal(await ccCurrent(), 'Staff');
    });

    test('aliases and unknown paths are rewritten to the address of what they show', async () => {
        for (const [from, to] of [['/expenses', '/finance'], ['/marketing', '/marketing/reviews'], ['/nowhere?x=1', '/home'], ['/patients/', '/patients']]) {
            await page.goto(from);
            await nav().waitFor();
            await eventually(() => new URL(page.url()).pathname === to && new URL(page.url()).search === '');
        }
    });

    test('a payment return shows its toast and opens Notifications at its own address', async () => {
        await page.goto('/wallet-return?order_id=abc');
        await page.getByText('Payment received — your wallet has been updated.').waitFor();
        await eventually(() => page.url().endsWith('/admin/notifications'));
    });

    test('Back and Forward step through pages; Doctors keeps the address of the page before', async () => {
        await page.goto('/home');
        await nav().waitFor();
        await nav().getByRole('button', { name: 'Finance' }).click();
        assert.equal(path(), '/finance');
        await nav().getByRole('button', { name: 'Doctors' }).click();
        assert.equal(path(), '/finance');
        assert.equal(await current(), 'Doctors');
        await page.goBack();
        await eventually(async () => (await current()) === 'Finance');
        assert.equal(path(), '/finance');
        await page.goBack();
        await eventually(async () => (await current()) === 'Dashboard');
        assert.equal(path(), '/home');
        await page.goForward();
        await eventually(async () => (await current()) === 'Finance');
        await nav().getByRole('button', { name: 'Control Center' }).click();
        assert.equal(path(), '/admin');
        await page.getByRole('button', { name: 'Templates Editor' }).click();
        assert.equal(path(), '/admin/templates-editor');
        await page.goBack();
        await eventually(() => path() === '/admin');
        await eventually(async () => (await ccCurrent()) === 'Clinic Details');
    });
});

describe('look', () => {
    test('the clinic colour reaches the sidebar, and the appearance toggle switches to dark', async () => {
        await page.goto('/home');
        await nav().waitFor();
        const sidebar = await page.locator('.sidebar').evaluate((el) => getComputedStyle(el).backgroundColor);
        assert.equal(sidebar, 'rgb(15, 118, 110)');
        await page.screenshot({ path: `${shotsDir}/workspace-light.png` });
        await page.getByRole('button', { name: 'Switch to dark theme' }).click();
        assert.equal(await page.evaluate(() => document.documentElement.classList.contains('dark')), true);
        assert.equal(await page.evaluate(() => localStorage.getItem('kavinora-theme')), 'dark');
        await page.screenshot({ path: `${shotsDir}/workspace-dark.png` });
        await page.getByRole('button', { name: 'Switch to light theme' }).click();
        assert.equal(await page.evaluate(() => document.documentElement.classList.contains('dark')), false);
    });

    test('the Control Center shows its grouped menu at 1280 px and a notice below 1024 px', async () => {
        await page.goto('/admin');
        const menu = page.getByRole('navigation', { name: 'Control Center' });
        await menu.waitFor();
        assert.deepEqual(await menu.locator('.cc-heading').allTextContents(), ['Clinical', 'Medication', 'Communication', 'Security', 'Integrations']);
        await page.screenshot({ path: `${shotsDir}/control-center.png` });
        await page.setViewportSize({ width: 800, height: 800 });
        await page.getByRole('heading', { name: 'Control Center is available on desktop' }).waitFor();
        await page.setViewportSize({ width: 1280, height: 800 });
    });

    test('small screens get the bottom bar and the "More" sheet instead of the sidebar', async () => {
        await page.setViewportSize({ width: 390, height: 844 });
        try {
            await page.goto('/home');
            const bar = page.getByRole('navigation', { name: 'Bottom bar' });
            await bar.getByRole('button', { name: 'Invoices' }).click();
            assert.equal(path(), '/finance');
            await bar.getByRole('button', { name: 'Profile' }).click();
            const sheet = page.getByRole('dialog', { name: 'More' });
            await sheet.getByRole('button', { name: 'Switch to dark theme' }).waitFor();
            await page.screenshot({ path: `${shotsDir}/workspace-small.png` });
            await sheet.getByRole('button', { name: 'Close' }).click();
            await sheet.waitFor({ state: 'detached' });
            assert.equal(await nav().isVisible(), false);
        } finally {
            await page.setViewportSize({ width: 1280, height: 800 });
        }
    });

    test('the splash plays once per tab session: not on reload, again in a new tab', async () => {
        const own = await newContext(browser, { splash: true });
        await own.addInitScript(() => {
            window.splashSeen = false;
            new MutationObserver(() => {
                if (document.querySelector('[data-testid="splash"]')) window.splashSeen = true;
            }).observe(document, { childList: true, subtree: true });
        });
        const first = await own.newPage();
        await signIn(first, clinic.admin.email, { remember: true });
        const tab = await own.newPage();
        await tab.goto('/home');
        await tab.getByRole('navigation', { name: 'Pages' }).waitFor();
        await tab.getByTestId('splash').waitFor({ state: 'detached', timeout: 9000 });
        assert.equal(await tab.evaluate(() => window.splashSeen), true);
        await tab.reload();
        await tab.getByRole('navigation', { name: 'Pages' }).waitFor();
        await tab.waitForTimeout(500);
        assert.equal(await tab.evaluate(() => window.splashSeen), false);
        await own.close();
    });
});

describe('pending bookings', () => {
    test('a new booking appears in the bell without a reload and can be accepted', async () => {
        await page.goto('/home');
        await nav().waitFor();
        const bell = page.getByRole('button', { name: 'Notifications' });
        await bell.waitFor();
        await page.waitForTimeout(1000);
        const patientId = psql(`insert into public.patients (clinic_id, name, phone) values (${lit(clinic.clinicId)}, 'Asha Patil', '9800011111') returning id`);
        psql(`insert into public.appointments (clinic_id, patient_id, date, time, status, source)
              values (${lit(clinic.clinicId)}, ${lit(patientId)}, current_date + 1, '14:30', 'pending', 'online')`);
        await page.getByLabel('1 pending').waitFor({ timeout: 10000 });
        await bell.click();
        await page.getByText('New Booking: Asha Patil').click();
        const drawer = page.getByRole('dialog', { name: 'Appointment Details' });
        await drawer.getByText('ONLINE').waitFor();
        await drawer.getByRole('button', { name: 'Accept Appointment' }).click();
        await drawer.waitFor({ state: 'detached' });
        await page.getByText('Appointment confirmed — notification sent to patient.').waitFor();
        await page.getByLabel('1 pending').waitFor({ state: 'detached' });
        assert.equal(psql(`select status from public.appointments where patient_id = ${lit(patientId)}`), 'confirmed');
    });
});
