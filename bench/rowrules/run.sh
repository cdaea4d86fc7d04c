#!/bin/sh
# Runs each screen read through pgbench twice: as the signed-in owner of one clinic of the
# 20-clinic data set with row rules on, and as the table owner (no row rules) with the clinic
# filter the rules would add. Prints transactions/second, p99 and the row-rule overhead.
# Usage: bench/rowrules/run.sh "<libpq conninfo of a migrated database>" [seconds per run]
set -eu
conn=$1
seconds=${2:-5}
clients=${BENCH_CONNECTIONS:-2}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

psql "$conn" -X -q -v ON_ERROR_STOP=1 -f "$here/dataset.sql"
set -- $(psql "$conn" -X -At -F ' ' -c "select c.root, c.owner,
    (select id from public.invoices where clinic_id = c.root limit 1)
    from rowrules_bench.clinics c where n = 1")
root=$1 owner=$2 invoice=$3

# p99 of the per-transaction latencies (third field, microseconds) in pgbench's logs.
p99() {
    cat "$work"/log.* | awk '{print $3}' | sort -n | awk '{a[NR]=$1} END {i=int(NR*0.99); if (i<1) i=1; printf "%.2f", a[i]/1000}'
}

run() { # file mode scope -> "tps p99"
    rm -f "$work"/log.*
    # Both modes send the same statements; only the role differs (none = the table owner).
    role=none
    [ "$2" = rules ] && role=authenticated
    printf 'begin;\nset local role %s;\nselect set_config('"'"'request.jwt.claims'"'"', '"'"'{"sub":"%s","role":"authenticated"}'"'"', true);\n' "$role" "$owner" > "$work/q.sql"
    cat "$1" >> "$work/q.sql"
    printf 'commit;\n' >> "$work/q.sql"
    tps=$(cd "$work" && pgbench "$conn" -n -M simple -c "$clients" -j 2 -T "$seconds" -l --log-prefix=log \
        -D root="$root" -D invoice="$invoice" -D scope="$3" -f q.sql 2>/dev/null |
        awk '/^tps/ {print $3; exit}')
    echo "$tps $(p99)"
}

printf '%-20s %12s %10s %12s %10s %9s\n' query "tps(rules)" "p99 ms" "tps(none)" "p99 ms" overhead
for file in "$here"/queries/*.sql; do
    name=$(basename "$file" .sql)
    set -- $(run "$file" rules true)
    with_tps=$1 with_p99=$2
    set -- $(run "$file" none "clinic_id = '$root'")
    printf '%-20s %12.0f %10s %12.0f %10s %8.2fx\n' "$name" "$with_tps" "$with_p99" "$1" "$2" \
        "$(echo "$1 / $with_tps" | bc -l)"
done
