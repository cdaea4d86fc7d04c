#!/usr/bin/env bash
# Builds the shell and its benchmark, then runs the benchmark under a private Xvfb.
#
# usage: bench/shell/run.sh [runs] [settle seconds]   (build folder: $BUILD_DIR or build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target kavinora kavinora-shell-bench -j2 >/dev/null
echo "kavinora: $(stat -c %s "$build/shell/kavinora") bytes"
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    "$build/bench/shell/kavinora-shell-bench" "$build/shell/kavinora" "${1:-7}" "${2:-2}"
