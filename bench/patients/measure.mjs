// Measures opening "/patients" and search keystrokes in Chromium over a seeded 20,000-patient clinic.
// Run under scripts/test-env.sh: node bench/patients/measure.mjs
import { launch, newClinic, newContext, signIn } from '../../web/e2e/support.mjs';
import { seedClinic } from './seed.mjs';

const RUNS = 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { clinicId, admin } = await newClinic({ name: 'Bench Dental' });
let started = Date.now();
seedClinic(clinicId);
console.log(`seeded 20000 patients, 100000 appointments in ${Date.now() - started} ms`);

const browser = await launch();
const context = await newContext(browser);
const page = await context.newPage();
await signIn(page, admin.email);

const opens = [];
for (let i = 0; i < RUNS; i += 1) {
    started = performance.now();
    await page.goto('/patients');
    await page.getByRole('table', { name: 'Patients' }).getByRole('row').nth(1).waitFor({ timeout: 60000 });
    await page.getByText('20000 patients').waitFor();
    opens.push(performance.now() - started);
}
console.log(`open /patients to list shown: median ${median(opens).toFixed(0)} ms (runs: ${opens.map((v) => v.toFixed(0)).join(', ')})`);

await page.getByRole('tab', { name: 'All Patients' }).click();
await page.evaluate(() => {
    const box = document.querySelector('.registry');
    const input = document.querySelector('input[aria-label="Search patients"]');
    window.__settle = [];
    window.__echo = [];
    input.addEventListener('input', () => {
        const typed = performance.now();
        requestAnimationFrame(() => window.__echo.push(performance.now() - typed));
        const observer = new MutationObserver(() => {
            observer.disconnect();
            requestAnimationFrame(() => window.__settle.push(performance.now() - typed));
        });
        setTimeout(() => observer.observe(box, { childList: true, subtree: true, characterData: true }), 200);
    });
});
const search = page.getByLabel('Search patients');
for (const text of ['9', '98', 'R', 'Ra', 'Rao', 'Patient 1', 'Patient 19', '0001', '%', 'Iyer']) {
    await search.fill(text);
    await page.waitForTimeout(450);
}
const { settle, echo } = await page.evaluate(() => ({ settle: window.__settle, echo: window.__echo }));
const filtering = settle.map((v) => v - 250);
console.log(`keystroke echo (input to next frame): median ${median(echo).toFixed(1)} ms, max ${Math.max(...echo).toFixed(1)} ms`);
console.log(`keystroke filtering (after the 250 ms wait, to the list drawn): median ${median(filtering).toFixed(1)} ms, max ${Math.max(...filtering).toFixed(1)} ms`);
await browser.close();
