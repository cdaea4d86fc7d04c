// Renders the product's logo, favicon, hero picture and loading video with headless Chromium.
// Run from the repository root: node web/tools/renderImages.mjs
import { chromium } from 'playwright-core';
import { readFile, writeFile } from 'node:fs/promises';
import { resolve } from 'node:path';

const out = resolve('web/public/assets');
const fontBytes = await readFile(resolve('node_modules/@fontsource/inter/files/inter-latin-800-normal.woff2'));
const font = `data:font/woff2;base64,${fontBytes.toString('base64')}`;
const mark = (size) => `
  <svg width="${size}" height="${size}" viewBox="0 0 64 64" xmlns="http://www.w3.org/2000/svg">
    <rect width="64" height="64" rx="14" fill="#03174f"/>
    <path d="M20 14c-5 0-8 4-8 10 0 8 4 12 5 20 1 6 3 8 5 8s3-3 4-8c1-4 3-6 6-6s5 2 6 6c1 5 2 8 4 8s4-2 5-8c1-8 5-12 5-20 0-6-3-10-8-10-5 0-7 3-12 3s-7-3-12-3z" fill="#18dfb9"/>
  </svg>`;
const page = (body, w, h) => `<!doctype html><html><head><style>
  @font-face { font-family: Inter; src: url(${font}); font-weight: 800; }
  html, body { margin: 0; width: ${w}px; height: ${h}px; background: transparent; font-family: Inter; }
</style></head><body>${body}</body></html>`;

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
const tab = await browser.newPage();
async function shot(name, html, w, h, transparent = true) {
    await tab.setViewportSize({ width: w, height: h });
    await tab.setContent(page(html, w, h));
    await tab.evaluate(() => document.fonts.ready);
    await tab.screenshot({ path: `${out}/images/${name}`, omitBackground: transparent });
}
await shot('kavinora-favicon-v2.png', mark(512), 512, 512);
await shot('kavinora-logo.png', `<div style="display:flex;align-items:center;gap:18px;height:120px">${mark(96)}
  <span style="font-size:64px;font-weight:800;color:#03174f;letter-spacing:-1px">Kavinora</span></div>`, 430, 120);
await shot('kavinora-hero.png', `<div style="width:1200px;height:630px;display:flex;flex-direction:column;align-items:center;
  justify-content:center;gap:28px;background:linear-gradient(150deg,#03174f,#0a2a7a 60%,#0f8a73)">${mark(180)}
  <span style="font-size:84px;font-weight:800;color:#fff">Kavinora</span>
  <span style="font-size:34px;font-weight:800;color:#18dfb9">Advanced Dental Ecosystem</span></div>`, 1200, 630, false);

await tab.setContent(page('<canvas id="c" width="480" height="480"></canvas>', 480, 480));
const video = await tab.evaluate(async () => {
    const canvas = document.getElementById('c');
    const ctx = canvas.getContext('2d');
    const recorder = new MediaRecorder(canvas.captureStream(30), { mimeType: 'video/webm' });
    const chunks = [];
    recorder.ondataavailable = (e) => chunks.push(e.data);
    const done = new Promise((r) => (recorder.onstop = r));
    recorder.start();
    const started = performance.now();
    await new Promise((finish) => {
        const frame = () => {
            const t = Math.min(1, (performance.now() - started) / 1800);
            ctx.fillStyle = '#ffffff';
            ctx.fillRect(0, 0, 480, 480);
            ctx.globalAlpha = t;
            ctx.fillStyle = '#03174f';
            ctx.beginPath();
            ctx.arc(240, 240, 60 + 60 * t, 0, Math.PI * 2);
            ctx.fill();
            ctx.fillStyle = '#18dfb9';
            ctx.font = '800 44px Inter';
            ctx.textAlign = 'center';
            ctx.fillText('Kavinora', 240, 420);
            ctx.globalAlpha = 1;
            if (t < 1) requestAnimationFrame(frame);
            else finish();
        };
        frame();
    });
    recorder.stop();
    await done;
    const bytes = new Uint8Array(await new Blob(chunks).arrayBuffer());
    return Array.from(bytes);
});
await writeFile(`${out}/video/kavinora-logo-loading.webm`, Buffer.from(video));
await browser.close();
