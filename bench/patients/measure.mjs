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
const wholes = [];
for (let i = 0; i < RUNS; i += 1) {
    started = performance.now();
    await page.goto('/patients');
    await page.getByRole('table', { name: 'Patients' }).getByRole('row').nth(1).waitFor({ timeout: 60000 });
    await page.getByText('20000 patients').waitFor();
    opens.push(performance.now() - started);
    // The top of the list may come from a first page; the table is busy until the rest is in.
    await page.locator('[role="table"][aria-busy="false"]').waitFor({ timeout: 60000 });
    wholes.push(performance.now() - started);
}
const runs = (values) => `median ${median(values).toFixed(0)} ms (runs: ${values.map((v) => v.toFixed(0)).join(', ')})`;
console.log(`open /patients to list shown: ${runs(opens)}`);
console.log(`open /patients to the whole list loaded: ${runs(wholes)}`);

await page.getByRole('tab', { name: 'All Patients' }).click();
await page.evaluate(() => {
    const box = document.querySelector('.registry');
    const input = document.querySelector('input[aria-label="Search patients"]');
    window.__settle = [];
    window.__echo = [];
    window.__unchanged = 0;
    window.__longest = 0;
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.__longest = Math.max(window.__longest, entry.duration);
    }).observe({ type: 'longtask' });
    let pending = null;
    input.addEventListener('input', () => {
        const typed = performance.now();
        requestAnimationFrame(() => window.__echo.push(performance.now() - typed));
        // A keystroke that leaves the drawn rows as they were has nothing to time: it is counted
        // when the next keystroke comes, instead of being timed by the next one's drawing.
        if (pending) {
            pending.disconnect();
            window.__unchanged += 1;
        }
        const observer = new MutationObserver(() => {
            observer.disconnect();
            pending = null;
            requestAnimationFrame(() => window.__settle.push(performance.now() - typed));
        });
        pending = observer;
        setTimeout(() => pending === observer && observer.observe(box, { childList: true, subtree: true, characterData: true }), 200);
    });
});
const search = page.getByLabel('Search patients');
for (const text of ['9', '98', 'R', 'Ra', 'Rao', 'Patient 1', 'Patient 19', '0001', '%', 'Iyer', '']) {
    await search.fill(text);
    await page.waitForTimeout(450);
}
const { settle, echo, unchanged, longest } = await page.evaluate(() => ({
    settle: window.__settle, echo: window.__echo, unchanged: window.__unchanged, longest: window.__longest,
}));
const filtering = settle.map((v) => v - 250);
console.log(`keystroke echo (input to next frame): median ${median(echo).toFixed(1)} ms, max ${Math.max(...echo).toFixed(1)} ms`);
console.log(
    `keystroke filtering (after the 250 ms wait, to the list drawn): median ${median(filtering).toFixed(1)} ms, ` +
        `max ${Math.max(...filtering).toFixed(1)} ms over ${filtering.length} keystrokes (${unchanged} left the rows as they were)`,
);
console.log(`longest main-thread task while typing: ${longest.toFixed(0)} ms`);
await browser.close();
