// The service worker: network-first GET cache that never keeps responses to authorised requests.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, url } from './support.mjs';

let browser;
before(async () => {
    browser = await launch();
});
after(async () => {
    await browser?.close();
});

test('the worker caches plain GETs but not authorised ones, and clears caches of other names', async () => {
    const context = await browser.newContext({ baseURL: url });
    // An earlier deployment's cache, present before the worker first activates.
    await context.addInitScript(() => {
        if (!navigator.serviceWorker.controller) void caches.open('brivella-v1');
    });
    const page = await context.newPage();
    await page.goto('/login');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const cached = await page.evaluate(async () => {
        await fetch('/manifest.json?plain');
        await fetch('/manifest.json?authorised', { headers: { Authorization: 'Bearer patient-data' } });
        await fetch('/manifest.json?posted', { method: 'POST' }).catch(() => undefined);
        await new Promise((r) => setTimeout(r, 500));
        const cache = await caches.open('kavinora-v2');
        return { names: await caches.keys(), keys: (await cache.keys()).map((r) => new URL(r.url).pathname + new URL(r.url).search) };
    });
    assert.ok(cached.keys.includes('/manifest.json?plain'));
    assert.ok(!cached.keys.includes('/manifest.json?authorised'));
    assert.ok(!cached.keys.includes('/manifest.json?posted'));
    assert.ok(!cached.names.includes('brivella-v1'), `old cache kept: ${cached.names}`);
    await context.close();
});
