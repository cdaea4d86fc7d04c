#!/usr/bin/env bash
# Start-up failures of the real executable: a bad setting and a missing display each stop it
# with a message on standard error and a non-zero status, before any window opens.
#
# usage: failures.sh <kavinora>
set -uo pipefail
shell_bin=$1
failed=0

# expect <status> <text on stderr> <command...>
expect() {
    local want_status=$1 want_text=$2
    shift 2
    local err status
    err=$("$@" 2>&1 >/dev/null)
    status=$?
    if [[ $status -ne $want_status || "$err" != *"$want_text"* ]]; then
        echo "FAIL: $* -> status $status, stderr: $err (wanted $want_status, \"$want_text\")"
        failed=1
    fi
}

expect 2 "unknown option: --frobnicate" "$shell_bin" --frobnicate
expect 2 "unsupported address" "$shell_bin" --url "ftp://files.example.in/"
expect 2 "unsupported address" env KAVINORA_APP_URL="javascript:alert(1)" "$shell_bin"
expect 1 "unable to start the event loop: cannot open a display" \
    env -u DISPLAY -u WAYLAND_DISPLAY "$shell_bin"
expect 0 "" "$shell_bin" --help
exit "$failed"
