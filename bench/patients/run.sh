#!/usr/bin/env bash
# Seeds a 20,000-patient clinic on a fresh test server and measures the registry in Chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/test-env.sh node bench/patients/measure.mjs
