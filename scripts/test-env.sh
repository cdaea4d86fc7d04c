#!/usr/bin/env bash
# Runs a command against a fresh kavinora-server over its own private PostgreSQL, then stops it.
# Usage: scripts/test-env.sh <command> [args...]
# KAVINORA_TEST_PORT and KAVINORA_TEST_DATA_DIR let several runs share the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
BUILD=${BUILD:-build}

export KAVINORA_SERVER_BIN="$root/$BUILD/server/kavinora-server"
export KAVINORA_PORT=${KAVINORA_TEST_PORT:-54329}
export KAVINORA_DATA_DIR="${KAVINORA_TEST_DATA_DIR:-$root/$BUILD/test-data}"
export KAVINORA_JWT_SECRET=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
export KAVINORA_URL="http://127.0.0.1:$KAVINORA_PORT"
export KAVINORA_SITE_URL="$KAVINORA_URL"
export KAVINORA_DB_CONNINFO="host=$KAVINORA_DATA_DIR/postgres/socket port=5432 user=postgres dbname=postgres"
unset DATABASE_URL
# supabase-js needs a global WebSocket, which Node 20 has only behind this flag.
export NODE_OPTIONS="${NODE_OPTIONS:-} --experimental-websocket"

# Stop a cluster left running by an interrupted earlier run before wiping its files.
if [[ -f "$KAVINORA_DATA_DIR/postgres/data/postmaster.pid" ]]; then
    pid=$(head -1 "$KAVINORA_DATA_DIR/postgres/data/postmaster.pid")
    kill -INT "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
fi
rm -rf "$KAVINORA_DATA_DIR"
mkdir -p "$KAVINORA_DATA_DIR"

log="$KAVINORA_DATA_DIR.log"
"$root/$BUILD/server/kavinora-server" >"$log" 2>&1 &
server_pid=$!
stop_server() {
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
}
trap stop_server EXIT

for _ in $(seq 1 240); do
    if curl -fsS "$KAVINORA_URL/health" >/dev/null 2>&1; then
        break
    fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "kavinora-server exited during start-up:" >&2
        cat "$log" >&2
        exit 1
    fi
    sleep 0.25
done
curl -fsS "$KAVINORA_URL/health" >/dev/null || { echo "server did not become healthy" >&2; cat "$log" >&2; exit 1; }

set +e
"$@"
status=$?
set -e
if [[ $status -ne 0 ]]; then
    echo "--- last lines of the test server's log ($log) ---" >&2
    tail -n 40 "$log" >&2
fi
exit $status
