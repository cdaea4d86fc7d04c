// Draws the default patient and doctor pictures (flat head-and-shoulders avatars) as 128×128 PNGs.
// Run: node web/scripts/avatars.mjs  (writes web/public/assets/images/{man,woman,doctor_male,doctor_female}.png)
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';

const SIZE = 128;
const SAMPLES = 4; // per axis: 16 samples a pixel smooth the edges
const outDir = new URL('../public/assets/images/', import.meta.url);

// Shapes: point tests in picture coordinates (0..128).
const ellipse = (cx, cy, rx, ry) => (x, y) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1;
const circle = (cx, cy, r) => ellipse(cx, cy, r, r);
const box = (x0, y0, x1, y1, r = 0) => (x, y) => {
    const dx = Math.max(x0 + r - x, 0, x - (x1 - r));
    const dy = Math.max(y0 + r - y, 0, y - (y1 - r));
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
};
const both = (...shapes) => (x, y) => shapes.every((s) => s(x, y));
const either = (...shapes) => (x, y) => shapes.some((s) => s(x, y));
const not = (shape) => (x, y) => !shape(x, y);
const above = (limit) => (_x, y) => y <= limit;
/** A convex polygon given clockwise (in screen coordinates). */
const polygon = (points) => (x, y) =>
    points.every(([ax, ay], i) => {
        const [bx, by] = points[(i + 1) % points.length];
        return (bx - ax) * (y - ay) - (by - ay) * (x - ax) >= 0;
    });
/** A thick line from a to b with round ends. */
const stroke = ([ax, ay], [bx, by], width) => (x, y) => {
    const [vx, vy] = [bx - ax, by - ay];
    const t = Math.max(0, Math.min(1, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)));
    return Math.hypot(x - (ax + t * vx), y - (ay + t * vy)) <= width / 2;
};
/** A ring between radii r - width/2 and r + width/2. */
const ring = (cx, cy, r, width) => (x, y) => Math.abs(Math.hypot(x - cx, y - cy) - r) <= width / 2;

const hex = (text) => [1, 3, 5].map((i) => parseInt(text.slice(i, i + 2), 16));

const SKIN = '#f2cdaa';
const SKIN_SHADE = '#e3b48e';
const frame = circle(64, 64, 64);

/** Head, ears and neck shared by every picture; `hair` draws over the head. */
function person({ background, hairBack = null, hair, hairColour, clothes }) {
    const head = ellipse(64, 53, 19, 22);
    const layers = [
        ...hair.map((shape) => [shape, hairColour]),
        [head, SKIN],
        [either(circle(45, 55, 4.5), circle(83, 55, 4.5)), SKIN_SHADE],
        ...clothes,
        [box(56, 66, 72, 90, 3), SKIN_SHADE],
    ];
    if (hairBack) layers.push([hairBack, hairColour]);
    layers.push([frame, background]);
    return layers;
}

const shoulders = ellipse(64, 124, 46, 40);
const neckline = polygon([[54, 83], [74, 83], [64, 99]]);

// Hair: a cap over the head, minus the face below a curved hairline.
const face = (cy, ry) => ellipse(64, cy, 19.5, ry);
const shortHair = [both(ellipse(64, 49, 21.5, 24), not(face(62, 21)), above(58))];
const longHairTop = [both(ellipse(64, 50, 23, 26), not(both(face(64, 22), not(ellipse(44, 36, 24, 13)))))];
const longHairBack = box(41, 40, 87, 94, 20);

/** A plain top with a V neckline. */
const shirt = (colour) => [
    [neckline, SKIN_SHADE],
    [shoulders, colour],
];

/** A white coat open over a coloured top, with lapels and a stethoscope around the neck. */
const coat = (inner) => {
    const opening = polygon([[52, 84], [76, 84], [64, 128]]);
    const tube = '#37474f';
    return [
        [stroke([50, 86], [47, 106], 3), tube],
        [stroke([78, 86], [81, 100], 3), tube],
        [circle(81, 104, 5), tube],
        [circle(81, 104, 2.5), '#b0bec5'],
        [both(ring(64, 86, 14, 3), (_x, y) => y >= 86), tube],
        [stroke([56, 86], [61, 112], 2), '#d5dde3'],
        [stroke([72, 86], [67, 112], 2), '#d5dde3'],
        [both(opening, polygon([[54, 83], [74, 83], [64, 97]])), SKIN_SHADE],
        [both(opening, shoulders), inner],
        [shoulders, '#ffffff'],
        [ellipse(64, 124, 47.5, 41.5), '#c9d3db'],
    ];
};

const pictures = {
    'man.png': person({ background: '#dbe9f7', hair: shortHair, hairColour: '#3b2f2a', clothes: shirt('#3f6fa8') }),
    'woman.png': person({
        background: '#f9e0e8', hairBack: longHairBack, hair: longHairTop, hairColour: '#4a3228', clothes: shirt('#c2577c'),
    }),
    'doctor_male.png': person({ background: '#d3efe9', hair: shortHair, hairColour: '#2f2a28', clothes: coat('#2a9d8f') }),
    'doctor_female.png': person({
        background: '#e6e0f7', hairBack: longHairBack, hair: longHairTop, hairColour: '#3e2a22', clothes: coat('#6c5ce7'),
    }),
};

/** RGBA pixels: each sample takes the colour of the first layer that holds it. */
function render(layers) {
    const parsed = layers.map(([shape, colour]) => [shape, hex(colour)]);
    const pixels = Buffer.alloc(SIZE * SIZE * 4);
    for (let py = 0; py < SIZE; py += 1) {
        for (let px = 0; px < SIZE; px += 1) {
            const sum = [0, 0, 0, 0];
            for (let sy = 0; sy < SAMPLES; sy += 1) {
                for (let sx = 0; sx < SAMPLES; sx += 1) {
                    const x = px + (sx + 0.5) / SAMPLES;
                    const y = py + (sy + 0.5) / SAMPLES;
                    if (!frame(x, y)) continue;
                    const hit = parsed.find(([shape]) => shape(x, y));
                    if (!hit) continue;
                    for (let c = 0; c < 3; c += 1) sum[c] += hit[1][c];
                    sum[3] += 1;
                }
            }
            const at = (py * SIZE + px) * 4;
            const n = SAMPLES * SAMPLES;
            for (let c = 0; c < 3; c += 1) pixels[at + c] = sum[3] ? Math.round(sum[c] / sum[3]) : 0;
            pixels[at + 3] = Math.round((255 * sum[3]) / n);
        }
    }
    return pixels;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
const crc32 = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
};

function chunk(type, data) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'ascii');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
}

/** An 8-bit RGBA PNG of the pixels, each row with filter "none". */
function png(pixels) {
    const header = Buffer.alloc(13);
    header.writeUInt32BE(SIZE, 0);
    header.writeUInt32BE(SIZE, 4);
    header.set([8, 6, 0, 0, 0], 8);
    const rows = Buffer.alloc(SIZE * (SIZE * 4 + 1));
    for (let y = 0; y < SIZE; y += 1) pixels.copy(rows, y * (SIZE * 4 + 1) + 1, y * SIZE * 4, (y + 1) * SIZE * 4);
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', header),
        chunk('IDAT', deflateSync(rows, { level: 9 })),
        chunk('IEND', Buffer.alloc(0)),
    ]);
}

for (const [name, layers] of Object.entries(pictures)) {
    const file = png(render(layers));
    writeFileSync(new URL(name, outDir), file);
    console.log(`${name}: ${file.length} bytes`);
}
