// Doctors and "Treatments & Pricing" end to end: a doctor with a signature, a treatments import.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, lit, newClinic, newContext, psql, signIn } from './support.mjs';

let browser;
before(async () => {
    browser = await launch();
});
after(async () => {
    await browser?.close();
});

// A 1×1 transparent PNG.
const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==', 'base64');

test('adds a doctor with an uploaded signature under an unguessable name', async () => {
    const { clinicId, admin } = await newClinic();
    const context = await newContext(browser);
    const page = await context.newPage();
    await signIn(page, admin.email);
    await page.getByRole('navigation', { name: 'Pages' }).getByRole('button', { name: 'Doctors' }).click();
    await page.getByText('No doctors added yet').waitFor();
    await page.getByRole('button', { name: 'New Doctor' }).click();
    const dialog = page.getByRole('dialog', { name: 'New Doctor' });
    await dialog.getByLabel('Full Name').fill('Dr Farah Iyer');
    await dialog.getByLabel('Specialization').fill('Endodontics');
    await dialog.getByLabel('Gender').selectOption('female');
    await dialog.getByLabel('Upload signature').setInputFiles({ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('x') });
    await dialog.getByText('Please select an image file.').waitFor();
    await dialog.getByLabel('Upload signature').setInputFiles({ name: 'my sign.png', mimeType: 'image/png', buffer: png });
    await dialog.getByAltText('Signature').waitFor();
    await dialog.getByRole('button', { name: 'Add Doctor' }).click();
    await page.getByRole('cell', { name: 'DOC001' }).waitFor();
    await page.getByText('1 doctors on staff').waitFor();
    const url = psql(`select signature_url from public.doctors where clinic_id = ${lit(clinicId)} and name = 'Dr Farah Iyer'`);
    assert.match(url, /\/clinic-assets\/doctor-signatures\/\d+-[a-z2-7]{24}-my-sign\.png$/);
    const image = await page.request.get(url);
    assert.equal(image.status(), 200);
    await context.close();
});

test('imports treatments from a CSV without quoting rules and edits one in place', async () => {
    const { clinicId, admin } = await newClinic();
    const context = await newContext(browser);
    const page = await context.newPage();
    await signIn(page, admin.email);
    await page.goto('/admin/treatments');
    await page.getByRole('heading', { name: 'Treatments & Pricing' }).waitFor();
    await page.getByRole('button', { name: 'Import' }).click();
    const csv = 'name,price\nGum Contouring, 4500\nNight Guard,abc\n\n';
    await page.getByLabel('Upload a CSV').setInputFiles({ name: 't.csv', mimeType: 'text/csv', buffer: Buffer.from(csv) });
    await page.getByRole('cell', { name: 'Gum Contouring', exact: true }).waitFor();
    assert.equal(
        psql(`select string_agg(name || '=' || price, ';' order by name) from public.procedures where clinic_id = ${lit(clinicId)} and name in ('Gum Contouring', 'Night Guard')`),
        'Gum Contouring=4500;Night Guard=0',
    );
    await page.getByLabel('Search treatments').fill('night');
    await page.getByRole('button', { name: 'Edit Night Guard' }).click();
    await page.getByLabel('Price').fill('2500');
    await page.getByRole('button', { name: 'Save' }).click();
    await page.getByRole('cell', { name: '₹2500' }).waitFor();
    await context.close();
});
