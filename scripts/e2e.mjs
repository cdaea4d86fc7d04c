// Runs the end-to-end specs (web/e2e/*.spec.mjs) against the server that scripts/test-env.sh started.
import { readdirSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
if (!process.env.KAVINORA_URL || !process.env.KAVINORA_DB_CONNINFO) {
    console.error('e2e: KAVINORA_URL and KAVINORA_DB_CONNINFO are not set; run under scripts/test-env.sh');
    process.exit(2);
}
const only = process.argv.slice(2);
const specs = readdirSync(join(root, 'web/e2e'))
    .filter((name) => name.endsWith('.spec.mjs'))
    .filter((name) => only.length === 0 || only.some((o) => name.includes(o)))
    .map((name) => join('web/e2e', name));
// One spec file at a time: each drives its own Chromium, and the machine has two cores.
const run = spawnSync(process.execPath, ['--test', '--test-concurrency=1', ...specs], { cwd: root, stdio: 'inherit' });
process.exit(run.status ?? 1);
