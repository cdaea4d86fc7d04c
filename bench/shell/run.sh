#!/usr/bin/env bash
# Builds the shell and its benchmark (Release), then runs the benchmark under a private Xvfb
# with a stand-in hosted /config.json, so the embedded frontend opens on its sign-in screen.
#
# usage: bench/shell/run.sh [runs] [settle seconds]   (build folder: $BUILD_DIR or build-bench)
set -euo pipefail
if [[ -z "${KAVINORA_BENCH_INSIDE_X:-}" ]]; then
    export KAVINORA_BENCH_INSIDE_X=1
    root=$(cd "$(dirname "$0")/../.." && pwd)
    build=${BUILD_DIR:-$root/build-bench}
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target kavinora kavinora-shell-bench -j2 >/dev/null
    echo "kavinora: $(stat -c %s "$build/shell/kavinora") bytes"
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$0" "$build" "$@"
fi

build=$1
shift
source "$(dirname "$0")/../../shell/tests/functional/start_hosted_config.sh"
log=$(mktemp)
start_hosted_config "$log" || { echo "the stand-in hosted address did not start" >&2; exit 1; }
trap 'kill "$hosted_pid" 2>/dev/null || true; rm -f "$log"' EXIT
"$build/bench/shell/kavinora-shell-bench" "$build/shell/kavinora" "${1:-7}" "${2:-2}" "$hosted_url"
