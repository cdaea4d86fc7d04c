#!/usr/bin/env bash
# REST benchmark: loads bench/rest/dataset.sql into the running server's database, measures
# requests/s and p50/p99 with wrk for five requests the screens make, runs the same SQL
# (same transaction shape, pipelined, prepared) through pgbench, and prints the ratios.
# Prints figures only; it never passes or fails on them.
#
# Needs KAVINORA_URL, KAVINORA_DB_CONNINFO and KAVINORA_JWT_SECRET, as scripts/test-env.sh
# exports them:   scripts/test-env.sh bench/rest/run.sh
# Optional: BENCH_SECONDS (default 8), BENCH_CONNECTIONS (default 16).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${BENCH_SECONDS:-8}
connections=${BENCH_CONNECTIONS:-16}
pgbench=/usr/lib/postgresql/15/bin/pgbench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

: "${KAVINORA_URL:?run through scripts/test-env.sh}"
: "${KAVINORA_DB_CONNINFO:?}"
: "${KAVINORA_JWT_SECRET:?}"

b64url() { openssl base64 -A | tr '+/' '-_' | tr -d '='; }
header=$(printf '{"alg":"HS256","typ":"JWT"}' | b64url)
now=$(date +%s)
claims="{\"role\":\"service_role\",\"iat\":$now,\"exp\":$((now + 3600))}"
payload=$(printf '%s' "$claims" | b64url)
signature=$(printf '%s.%s' "$header" "$payload" |
    openssl dgst -sha256 -hmac "$KAVINORA_JWT_SECRET" -binary | b64url)
key="$header.$payload.$signature"

echo "loading the dataset (20 clinics, 50,000 patients, 200,000 appointments)..."
psql "$KAVINORA_DB_CONNINFO" -X -q -v ON_ERROR_STOP=1 -f "$here/dataset.sql" >/dev/null
psql "$KAVINORA_DB_CONNINFO" -X -q -c "NOTIFY pgrst, 'reload schema'" >/dev/null
for _ in $(seq 1 100); do
    code=$(curl -s -o /dev/null -w '%{http_code}' -H "apikey: $key" -H "authorization: Bearer $key" \
        "$KAVINORA_URL/rest/v1/bench_events?limit=0")
    [[ $code == 200 ]] && break
    sleep 0.1
done

clinic=00000000-0000-0000-0000-000000000001
patient=10000000-0000-0000-0000-000000000020
insert_body="{\"clinic_id\":\"$clinic\",\"kind\":\"visit\"}"

# name ^ method ^ path?query ^ extra header ^ body ^ SQL the server sends for it (pgbench
# variables standing for its bind parameters) ^ read only
queries=(
"search^GET^bench_patients?select=id,name,phone&clinic_id=eq.$clinic&name=ilike.*ravi*&limit=20^^^SELECT NULL::bigint, pg_catalog.count(*), coalesce(pg_catalog.json_agg(_pgrst_rows), '[]')::text FROM (SELECT t0.\"id\", t0.\"name\", t0.\"phone\" FROM \"public\".\"bench_patients\" AS t0 WHERE t0.\"clinic_id\" = :clinic AND t0.\"name\" ILIKE :pattern LIMIT :lim) AS _pgrst_rows^ro"
"day_with_patients^GET^bench_appointments?select=id,date,status,bench_patients(name,phone)&clinic_id=eq.$clinic&date=eq.2024-03-15^^^SELECT NULL::bigint, pg_catalog.count(*), coalesce(pg_catalog.json_agg(_pgrst_rows), '[]')::text FROM (SELECT t0.\"id\", t0.\"date\", t0.\"status\", (SELECT pg_catalog.row_to_json(_t1) FROM (SELECT t1.\"name\", t1.\"phone\" FROM \"public\".\"bench_patients\" AS t1 WHERE t1.\"id\" = t0.\"patient_id\") AS _t1) AS \"bench_patients\" FROM \"public\".\"bench_appointments\" AS t0 WHERE t0.\"clinic_id\" = :clinic AND t0.\"date\" = :day) AS _pgrst_rows^ro"
"row_by_id^GET^bench_patients?select=*&id=eq.$patient^accept: application/vnd.pgrst.object+json^^SELECT NULL::bigint, pg_catalog.count(*), CASE WHEN pg_catalog.count(*) = 1 THEN (pg_catalog.json_agg(_pgrst_rows) -> 0)::text ELSE ('pgrst_single_object:' || pg_catalog.count(*))::integer::text END FROM (SELECT t0.* FROM \"public\".\"bench_patients\" AS t0 WHERE t0.\"id\" = :patient) AS _pgrst_rows^ro"
"exact_count^HEAD^bench_appointments?select=*&clinic_id=eq.$clinic^prefer: count=exact^^SELECT _pgrst_count.n, _pgrst_count.n, NULL::text FROM (SELECT pg_catalog.count(*) AS n FROM \"public\".\"bench_appointments\" AS t0 WHERE t0.\"clinic_id\" = :clinic) AS _pgrst_count^ro"
"insert^POST^bench_events^prefer: return=minimal^{\"clinic_id\":\"$clinic\",\"kind\":\"visit\"}^INSERT INTO \"public\".\"bench_events\" AS t0 (\"clinic_id\", \"kind\") SELECT _pgrst_r.\"clinic_id\", _pgrst_r.\"kind\" FROM pg_catalog.jsonb_populate_record(NULL::\"public\".\"bench_events\", (:body)::jsonb) AS _pgrst_r^rw"
)

lua_escape() { printf '%s' "$1" | sed 's/\\/\\\\/g; s/"/\\"/g'; }

printf '\n%-18s %12s %9s %9s %12s %7s\n' query "server rps" "p50" "p99" "pgbench tps" ratio
for q in "${queries[@]}"; do
    IFS='^' read -r name method path header body sql mode <<<"$q"
    {
        echo "wrk.method = \"$method\""
        echo "wrk.headers[\"apikey\"] = \"$key\""
        echo "wrk.headers[\"authorization\"] = \"Bearer $key\""
        echo "wrk.headers[\"content-type\"] = \"application/json\""
        if [[ -n $header ]]; then
            echo "wrk.headers[\"${header%%: *}\"] = \"$(lua_escape "${header#*: }")\""
        fi
        [[ -n $body ]] && echo "wrk.body = \"$(lua_escape "$body")\""
        true
    } >"$work/$name.lua"
    # One warm-up request shows that the request works before timing it.
    status=$(curl -s -o /dev/null -w '%{http_code}' -X "$method" ${body:+--data "$body"} \
        -H "apikey: $key" -H "authorization: Bearer $key" -H 'content-type: application/json' \
        ${header:+-H "$header"} "$KAVINORA_URL/rest/v1/$path")
    wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$work/$name.lua" \
        "$KAVINORA_URL/rest/v1/$path" >"$work/$name.wrk" 2>&1 || true
    rps=$(awk '/Requests\/sec/ {print $2}' "$work/$name.wrk")
    p50=$(awk '$1 == "50%" {print $2}' "$work/$name.wrk")
    p99=$(awk '$1 == "99%" {print $2}' "$work/$name.wrk")
    begin=$([[ $mode == ro ]] && echo "BEGIN READ ONLY" || echo "BEGIN")
    {
        echo '\startpipeline'
        echo "$begin;"
        echo "select set_config('role', :role, true), set_config('request.jwt.claims', :claims, true);"
        echo "$sql;"
        echo 'COMMIT;'
        echo '\endpipeline'
    } >"$work/$name.sql"
    "$pgbench" -n -M prepared -c "$connections" -j 2 -T "$seconds" -f "$work/$name.sql" \
        -D role=service_role -D "claims=$claims" -D "clinic=$clinic" -D "patient=$patient" \
        -D pattern=%ravi% -D lim=20 -D day=2024-03-15 -D "body=$insert_body" \
        "$KAVINORA_DB_CONNINFO" >"$work/$name.pgbench" 2>&1 || true
    tps=$(awk -F'= ' '/^tps/ {split($2, a, " "); print a[1]}' "$work/$name.pgbench" | tail -1)
    [[ -n $tps ]] || grep -m1 -i error "$work/$name.pgbench" >&2 || true
    ratio=$(awk -v a="${rps:-0}" -v b="${tps:-0}" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')
    printf '%-18s %12s %9s %9s %12s %7s   (HTTP %s)\n' "$name" "${rps:-n/a}" "${p50:-n/a}" \
        "${p99:-n/a}" "${tps:-n/a}" "$ratio" "$status"
done
