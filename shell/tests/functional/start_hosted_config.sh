# Sourced: starts hosted_config.mjs in the background, logging to $1, and sets
# hosted_pid and hosted_url once it listens (returns non-zero if it never does).
start_hosted_config() {
    local log=$1
    node "$(dirname "${BASH_SOURCE[0]}")/hosted_config.mjs" >"$log" 2>&1 &
    hosted_pid=$!
    local port=
    for _ in $(seq 100); do
        port=$(awk '$1 == "port" { print $2 }' "$log")
        [[ -n "$port" ]] && break
        sleep 0.1
    done
    [[ -n "$port" ]] || return 1
    hosted_url="http://127.0.0.1:$port/"
}
