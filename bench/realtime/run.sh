#!/usr/bin/env bash
# Realtime fan-out benchmark: builds the server and the benchmark in $BUILD (default: build),
# starts a fresh server through scripts/test-env.sh and prints figures for 100 and 500
# subscribers at 20 and 50 changes/s. Prints figures only; it never passes or fails on them.
#
# usage: bench/realtime/run.sh
# Optional: BUILD, BENCH_SUBSCRIBERS (default 100,500), BENCH_RATES (default 20,50),
# BENCH_SECONDS (default 20), BENCH_OUTSIDERS (default 5); KAVINORA_TEST_PORT and
# KAVINORA_TEST_DATA_DIR as for scripts/test-env.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export BUILD=${BUILD:-build}
cmake -S "$root" -B "$root/$BUILD" >/dev/null
cmake --build "$root/$BUILD" --target kavinora-server kavinora-realtime-bench -j2 >/dev/null
echo "load before: $(uptime)"
"$root/scripts/test-env.sh" "$root/$BUILD/bench/realtime/kavinora-realtime-bench"
echo "load after:  $(uptime)"
