// Practice master lists end to end: the first item of an empty list is saved through probing.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, lit, newClinic, newContext, psql, shotsDir, signIn } from './support.mjs';

let browser;
before(async () => {
    browser = await launch();
});
after(async () => {
    await browser?.close();
});

test('adds an item to an empty master list, then groups diagnoses by category', async () => {
    const { clinicId, admin } = await newClinic();
    const context = await newContext(browser);
    const page = await context.newPage();
    await signIn(page, admin.email);
    await page.goto('/admin/practice-settings/clinical-advice');
    await page.getByRole('heading', { name: 'Clinical Advice', level: 2 }).waitFor();
    await page.getByText('No items found. Click "Add New" to create one.').waitFor();
    await page.getByRole('button', { name: 'Add New' }).click();
    const dialog = page.getByRole('dialog', { name: 'Add New Clinical Advice' });
    await dialog.getByLabel('Name').fill('  Warm saline rinse  ');
    await dialog.getByLabel('Description (Optional)').fill('Three times a day');
    await dialog.getByRole('button', { name: 'Add Item' }).click();
    await page.getByRole('cell', { name: 'Warm saline rinse', exact: true }).waitFor();
    await page.getByRole('cell', { name: 'Three times a day' }).waitFor();
    assert.equal(psql(`select name || '|' || description from public.advice_list where clinic_id = ${lit(clinicId)}`), 'Warm saline rinse|Three times a day');

    psql(`insert into public.diagnosis_list (clinic_id, name, category) values
        (${lit(clinicId)}, 'Caries', 'Bacterial & Infectious'), (${lit(clinicId)}, 'Odd one', 'Zebra'),
        (${lit(clinicId)}, 'Fluorosis', 'Alpha'), (${lit(clinicId)}, 'Loose', null)`);
    await page.goto('/admin/practice-settings/diagnosis');
    await page.getByText('Caries').waitFor();
    const headings = await page.locator('.diagnosis-group h3').allInnerTexts();
    assert.deepEqual(headings, ['Bacterial & Infectious', 'Alpha', 'Zebra', 'Uncategorized']);
    await page.screenshot({ path: `${shotsDir}/master-list.png` });
    await context.close();
});
