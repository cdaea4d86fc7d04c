// The patient registry end to end: create, search, filter, edit, delete, import and export.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { MASTER_PASSWORD, eventually, launch, lit, newClinic, newContext, psql, shotsDir, signIn } from './support.mjs';

let browser;
before(async () => {
    browser = await launch();
});
after(async () => {
    await browser?.close();
});

/** A signed-in page on "All Patients" of a fresh clinic. */
async function openRegistry(options = {}) {
    const clinic = await newClinic(options);
    const context = await newContext(browser);
    const page = await context.newPage();
    await signIn(page, clinic.admin.email);
    await page.goto('/patients');
    await page.getByRole('heading', { name: 'Patients' }).waitFor();
    await page.getByRole('tab', { name: 'All Patients' }).click();
    return { ...clinic, context, page };
}

const seed = (clinicId, rows) =>
    psql(`insert into public.patients (clinic_id, name, phone, gender, address, treatment) values ${rows
        .map((r) => `(${lit(clinicId)}, ${lit(r.name)}, ${lit(r.phone)}, ${lit(r.gender ?? 'male')}, 'Pune', ${lit(r.treatment ?? 'General')})`)
        .join(',')}`);

const rowNames = async (page) => page.getByRole('table', { name: 'Patients' }).getByRole('row').locator('strong').allInnerTexts();

describe('patient registry', () => {
    test('creates a patient after the form checks, then edits it', async () => {
        const { page, context, clinicId } = await openRegistry();
        await page.getByRole('button', { name: 'Add Patient' }).click();
        const dialog = page.getByRole('dialog', { name: 'Create Patient' });
        await dialog.getByLabel('Full Name').fill('Kavya Menon');
        await dialog.getByLabel('Phone Number').fill('98-765 43210 99');
        assert.equal(await dialog.getByLabel('Phone Number').inputValue(), '9876543210');
        await dialog.getByRole('button', { name: 'Create Patient' }).click();
        await dialog.getByRole('alert').filter({ hasText: 'Please select a gender.' }).waitFor();
        await dialog.getByLabel('Gender').selectOption('female');
        await dialog.getByLabel('Address').fill('Baner, Pune');
        await dialog.getByLabel('Age').fill('29');
        await page.screenshot({ path: `${shotsDir}/patient-dialog.png` });
        await dialog.getByRole('button', { name: 'Create Patient' }).click();
        await page.getByText('Patient registered successfully.').waitFor();
        await page.getByRole('button', { name: 'Not now' }).click();
        assert.equal(psql(`select name || '|' || treatment || '|' || age from public.patients where clinic_id = ${lit(clinicId)}`), 'Kavya Menon|General|29');

        await page.getByRole('row').filter({ hasText: 'Kavya Menon' }).getByRole('button', { name: 'Edit patient' }).click();
        const edit = page.getByRole('dialog', { name: 'Edit Patient' });
        await edit.getByLabel('Full Name').fill('Kavya M Menon');
        await edit.getByRole('button', { name: 'Save Changes' }).click();
        await page.getByText('Patient details updated successfully.').waitFor();
        await page.getByRole('row').filter({ hasText: 'Kavya M Menon' }).waitFor();
        await context.close();
    });

    test('searches names and phones literally, with % and _ typed as themselves', async () => {
        const { page, context, clinicId } = await openRegistry();
        seed(clinicId, [
            { name: 'Offer 100% Rao', phone: '9000000001' },
            { name: 'Offer 1000 Rao', phone: '9000000002' },
            { name: 'snake_case Iyer', phone: '9811111111' },
            { name: 'snakeXcase Iyer', phone: '7000000000' },
        ]);
        await page.getByRole('button', { name: 'Refresh' }).click();
        await page.getByText('4 patients').waitFor();
        const search = page.getByLabel('Search patients');
        for (const [query, expected] of [['100%', ['Offer 100% Rao']], ['e_c', ['snake_case Iyer']], ['98', ['snake_case Iyer']], ['OFFER', ['Offer 1000 Rao', 'Offer 100% Rao']]]) {
            await search.fill(query);
            await eventually(async () => JSON.stringify((await rowNames(page)).sort()) === JSON.stringify([...expected].sort()));
        }
        await page.screenshot({ path: `${shotsDir}/registry-wide.png` });
        await page.setViewportSize({ width: 390, height: 800 });
        await page.getByRole('list', { name: 'Patients' }).waitFor();
        await page.screenshot({ path: `${shotsDir}/registry-narrow.png` });
        await context.close();
    });

    test('filters apply from the pending copy and show a dot', async () => {
        const { page, context, clinicId } = await openRegistry();
        seed(clinicId, [
            { name: 'Anil', phone: '9000000001', gender: 'male', treatment: 'RCT' },
            { name: 'Bina', phone: '9000000002', gender: 'female', treatment: 'RCT' },
            { name: 'Chitra', phone: '9000000003', gender: 'female', treatment: 'Braces' },
        ]);
        await page.getByRole('button', { name: 'Refresh' }).click();
        await page.getByText('3 patients').waitFor();
        await page.getByRole('button', { name: 'Filters' }).click();
        const filters = page.getByRole('dialog', { name: 'Filters' });
        await filters.getByLabel('Gender').selectOption('female');
        await filters.getByRole('button', { name: 'Cancel' }).click();
        await eventually(async () => (await rowNames(page)).length === 3);
        await page.getByRole('button', { name: 'Filters' }).click();
        await filters.getByLabel('Gender').selectOption('female');
        await filters.getByLabel('Treatment').selectOption('RCT');
        await filters.getByRole('button', { name: 'Apply' }).click();
        await eventually(async () => JSON.stringify(await rowNames(page)) === '["Bina"]');
        await page.getByLabel('filters applied').waitFor();
        await context.close();
    });

    test('delete is refused without a master password and done with one', async () => {
        const without = await openRegistry();
        seed(without.clinicId, [{ name: 'Keep Me', phone: '9000000001' }]);
        await without.page.getByRole('button', { name: 'Refresh' }).click();
        await without.page.getByRole('row').filter({ hasText: 'Keep Me' }).getByRole('button', { name: 'Delete patient' }).click();
        const refuse = without.page.getByRole('dialog', { name: 'Delete this patient?' });
        await refuse.getByText('No master password is set up yet.').waitFor();
        assert.equal(await refuse.getByRole('button', { name: 'Delete patient' }).count(), 0);
        await refuse.getByRole('button', { name: 'Cancel' }).click();
        await without.context.close();

        const guarded = await openRegistry({ masterPassword: true });
        seed(guarded.clinicId, [{ name: 'Go Away', phone: '9000000001' }, { name: 'Stay', phone: '9000000002' }]);
        const { page } = guarded;
        await page.getByRole('button', { name: 'Refresh' }).click();
        await page.getByRole('row').filter({ hasText: 'Go Away' }).getByRole('button', { name: 'Delete patient' }).click();
        const dialog = page.getByRole('dialog', { name: 'Delete this patient?' });
        await dialog.getByText('Go Away and everything on their file goes with them').waitFor();
        await dialog.getByLabel('Master password').fill('111111');
        await dialog.getByRole('button', { name: 'Delete patient' }).click();
        await dialog.getByText('Incorrect master password.').waitFor();
        await dialog.getByLabel('Master password').fill(MASTER_PASSWORD);
        await dialog.getByRole('button', { name: 'Delete patient' }).click();
        await page.getByText('Patient deleted.').waitFor();
        assert.equal(psql(`select string_agg(name, ',') from public.patients where clinic_id = ${lit(guarded.clinicId)}`), 'Stay');
        await guarded.context.close();
    });

    test("lists today's patients, last visits and patients past the first screenful", async () => {
        const { page, context, clinicId } = await openRegistry();
        const c = lit(clinicId);
        const day = (offset) => {
            const d = new Date();
            d.setDate(d.getDate() + offset);
            return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
        };
        psql(`
            insert into public.patients (clinic_id, name, phone, age, gender, address, notes, created_at)
            select ${c}, 'Long ' || g, '9' || lpad(g::text, 9, '0'), 30, 'male', 'Pune', 'Notes of ' || g, now() - (g || ' minutes')::interval
            from generate_series(1, 130) g;
            insert into public.appointments (clinic_id, patient_id, date, time)
            select ${c}, p.id, v.date::date, v.time::time from public.patients p
            join (values ('Long 1', ${lit(day(0))}, '10:00'), ('Long 1', ${lit(day(0))}, '12:30'),
                         ('Long 125', ${lit(day(0))}, '09:00'), ('Long 125', ${lit(day(-40))}, '18:00'),
                         ('Long 2', ${lit(day(-1))}, '11:00'), ('Long 130', '2024-03-05', '16:45')) v(name, date, time)
              on v.name = p.name
            where p.clinic_id = ${c};`);
        await page.goto('/patients');
        await eventually(async () => JSON.stringify(await rowNames(page)) === '["Long 1","Long 125"]');

        await page.getByRole('tab', { name: 'All Patients' }).click();
        await page.getByText('130 patients').waitFor();
        const row = (name) => page.getByRole('row').filter({ has: page.getByText(name, { exact: true }) });
        await row('Long 1').getByText(/12:30 pm/i).waitFor();
        await row('Long 3').getByText('No visits yet').waitFor();
        await page.getByLabel('Search patients').fill('Long 130');
        await row('Long 130').getByText('05 Mar 2024, 04:45 pm', { exact: false }).waitFor();
        assert.equal(await row('Long 130').getByRole('cell').first().innerText(), '1000130');

        await row('Long 130').getByRole('button', { name: 'Edit patient' }).click();
        const edit = page.getByRole('dialog', { name: 'Edit Patient' });
        assert.equal(await edit.getByLabel('Notes').inputValue(), 'Notes of 130');
        await edit.getByLabel('Full Name').fill('Long 130 Renamed');
        await edit.getByRole('button', { name: 'Save Changes' }).click();
        await page.getByText('Patient details updated successfully.').waitFor();
        assert.equal(psql(`select notes from public.patients where clinic_id = ${c} and name = 'Long 130 Renamed'`), 'Notes of 130');
        await context.close();
    });

    test('imports a CSV of 300 rows and exports them again with hostile cells neutralised', async () => {
        const { page, context, clinicId } = await openRegistry();
        const lines = ['Name,Gender,Age,Mobile Phone,Treatment,Date Registered'];
        for (let i = 0; i < 300; i += 1) lines.push(`"Patient ${i}, Jr",Male,${20 + (i % 50)},9${String(i).padStart(9, '0')},RCT,2024-01-02`);
        lines.push('"=HYPERLINK(""x"")",Female,30,8888888888,,');
        lines.push('No Phone,Male,30,12345,,');
        await page.getByRole('button', { name: 'More' }).click();
        await page.getByRole('menuitem', { name: /Import patients/ }).click();
        await page.getByRole('button', { name: /Import from CSV/ }).click();
        await page.getByLabel('CSV file').setInputFiles({ name: 'p.csv', mimeType: 'text/csv', buffer: Buffer.from(lines.join('\r\n')) });
        await page.getByText('301 ready to import').waitFor();
        await page.getByRole('button', { name: 'Import 301 patients' }).click();
        await page.getByText('Imported 301 patients successfully.').waitFor({ timeout: 120000 });
        assert.equal(psql(`select count(*) from public.patients where clinic_id = ${lit(clinicId)} and name like 'Patient %, Jr'`), '300');

        await page.getByText('301 patients', { exact: true }).waitFor();
        await page.getByRole('button', { name: 'More' }).click();
        const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('menuitem', { name: /Export to CSV/ }).click()]);
        assert.match(download.suggestedFilename(), /^patients_export_\d{4}-\d{2}-\d{2}\.csv$/);
        const text = readFileSync(await download.path(), 'utf8').split('\n');
        assert.equal(text[0], '"Patient ID","Name","Gender","Age","Phone Number","Treatment","Registered Date"');
        assert.equal(text.length, 302);
        assert.equal(text[1].slice(0, 59), `"10001","'=HYPERLINK(""x"")","Female","30","8888888888","",`);
        assert.ok(text.some((l) => /^"\d+","Patient 7, Jr","Male","27","9000000007","RCT","2024-01-02"$/.test(l)));
        await context.close();
    });
});
