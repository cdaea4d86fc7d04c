#!/usr/bin/env bash
# Every test: C++ units (CTest), frontend rules (Vitest), then the integration and end-to-end
# suites against a real server over a real PostgreSQL.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}

echo "== C++ unit tests"
ctest --test-dir "$BUILD" --output-on-failure -j2

echo "== frontend rules (Vitest)"
npx vitest run --config web/vite.config.ts

echo "== backend integration and end-to-end suites"
bash scripts/test-env.sh bash -c '
    set -e
    node --test --test-concurrency=1 server/tests/integration/
    if [[ -f scripts/e2e.mjs ]]; then node scripts/e2e.mjs; fi
'
