#!/usr/bin/env bash
# Starts kavinora-server (and the desktop shell beside it when KAVINORA_SHELL=1 and a display exists).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
server="$BUILD/server/kavinora-server"
shell="$BUILD/shell/kavinora"

if [[ "${KAVINORA_SHELL:-0}" == 1 && -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -x "$shell" ]]; then
    "$server" &
    server_pid=$!
    trap 'kill -TERM $server_pid 2>/dev/null; wait $server_pid' EXIT
    port=${KAVINORA_PORT:-54321}
    for _ in $(seq 1 120); do
        curl -fsS "http://127.0.0.1:$port/health" >/dev/null 2>&1 && break
        sleep 0.5
    done
    "$shell" --url "http://127.0.0.1:$port/"
else
    exec "$server"
fi
