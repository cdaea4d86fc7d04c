#!/usr/bin/env bash
# Runs the shell on its embedded frontend under a private Xvfb, with a stand-in hosted address
# that serves /config.json (hosted_config.mjs), then checks that window "Kavinora" is 1280x800,
# painted and has an icon, and keeps the screenshot.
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

# The embedded frontend reads its deployment settings from the hosted address's /config.json.
source "$(dirname "$0")/start_hosted_config.sh"
if ! start_hosted_config "$out/hosted.log"; then
    echo "smoke: the stand-in hosted address did not start" >&2
    exit 1
fi
pids+=("$hosted_pid")

"$shell_bin" --embedded --url "$hosted_url" >"$out/kavinora.log" 2>&1 &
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
