#!/usr/bin/env bash
# Runs the shell on its embedded frontend under a private Xvfb, with a stand-in hosted address
# that serves /config.json, then checks that window "Kavinora" is 1280x800, painted and has an
# icon, and keeps the screenshot.
#
# usage: smoke.sh <kavinora> <kavinora-window-check> <output folder>
set -euo pipefail

if [[ -z "${KAVINORA_SMOKE_INSIDE_X:-}" ]]; then
    mkdir -p "$3"
    export KAVINORA_SMOKE_INSIDE_X=1
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$0" "$@"
fi

shell_bin=$1
check_bin=$2
out=$3
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true' EXIT

# WebKit confines its web process with bubblewrap; where namespaces are unavailable (some
# containers), the sandbox has to be switched off for the test to run at all.
if ! bwrap --ro-bind / / true 2>/dev/null; then
    echo "smoke: bubblewrap cannot create a sandbox here; running WebKit unsandboxed"
    export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
fi

# The embedded frontend reads its deployment settings from the hosted address's /config.json;
# this stand-in points it at a backend that is not there, so it stops at the sign-in screen.
node -e '
const http = require("node:http");
const body = JSON.stringify({ supabaseUrl: "http://127.0.0.1:9", supabaseAnonKey: "smoke" });
const server = http.createServer((req, res) => {
    console.log(req.method, req.url);
    const found = req.url === "/config.json";
    res.writeHead(found ? 200 : 404, { "content-type": "application/json" });
    res.end(found ? body : "{}");
});
server.listen(0, "127.0.0.1", () => console.log("port", server.address().port));
' >"$out/hosted.log" 2>&1 &
pids+=($!)
port=
for _ in $(seq 100); do
    port=$(awk '$1 == "port" { print $2 }' "$out/hosted.log")
    [[ -n "$port" ]] && break
    sleep 0.1
done
[[ -n "$port" ]] || { echo "smoke: the stand-in hosted address did not start" >&2; exit 1; }

"$shell_bin" --embedded --url "http://127.0.0.1:$port/" >"$out/kavinora.log" 2>&1 &
shell_pid=$!
pids+=("$shell_pid")

status=0
"$check_bin" Kavinora 1280 800 60 "$out/window.png" || status=$?
if ! kill -0 "$shell_pid" 2>/dev/null; then
    echo "smoke: kavinora exited early" >&2
    status=1
fi
if ((status != 0)); then
    echo "--- kavinora log ---" >&2
    cat "$out/kavinora.log" >&2
fi
echo "smoke: screenshot at $out/window.png"
exit "$status"
