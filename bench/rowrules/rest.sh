#!/usr/bin/env bash
# The screens' reads through the real server with row rules on, as the signed-in owner of one
# clinic of the 20-clinic data set: requests/second, p50 and p99 from wrk. Compare with the
# same reads through pgbench (run.sh). Prints figures only.
# Usage: scripts/test-env.sh bench/rowrules/rest.sh   (BENCH_SECONDS, BENCH_CONNECTIONS optional)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${BENCH_SECONDS:-5}
connections=${BENCH_CONNECTIONS:-4}
: "${KAVINORA_URL:?run through scripts/test-env.sh}"
: "${KAVINORA_DB_CONNINFO:?}"
: "${KAVINORA_JWT_SECRET:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

psql "$KAVINORA_DB_CONNINFO" -X -q -v ON_ERROR_STOP=1 -f "$here/dataset.sql" >/dev/null
read -r root owner invoice < <(psql "$KAVINORA_DB_CONNINFO" -X -At -F ' ' -c "select c.root, c.owner,
    (select id from public.invoices where clinic_id = c.root limit 1)
    from rowrules_bench.clinics c where n = 1")

b64url() { openssl base64 -A | tr '+/' '-_' | tr -d '='; }
sign() {
    local head body
    head=$(printf '{"alg":"HS256","typ":"JWT"}' | b64url)
    body=$(printf '%s' "$1" | b64url)
    printf '%s.%s.%s' "$head" "$body" "$(printf '%s.%s' "$head" "$body" |
        openssl dgst -sha256 -hmac "$KAVINORA_JWT_SECRET" -binary | b64url)"
}
now=$(date +%s)
anon=$(sign "{\"role\":\"anon\",\"exp\":$((now + 3600))}")
token=$(sign "{\"sub\":\"$owner\",\"role\":\"authenticated\",\"aud\":\"authenticated\",\"exp\":$((now + 3600))}")

# name | method | path and query | extra header
requests=(
"calendar|GET|appointments?select=*,patients(name,phone),doctors(name)&clinic_id=eq.$root&order=date|"
"invoice_count|HEAD|invoices?select=*|prefer: count=exact"
"invoice_items|GET|invoice_items?select=*&invoice_id=eq.$invoice&order=created_at|"
"invoice_register|GET|invoices?select=*,patients(name,phone)&order=created_at.desc|"
"ledger|GET|ledger_entries?select=*&order=created_at.desc|"
"patient_search|GET|patients?select=id,name,phone,age,gender&clinic_id=eq.$root&or=(name.ilike.*priya%20i*,phone.ilike.*priya%20i*)&limit=5|"
"patients_list|GET|patients?select=*&clinic_id=eq.$root&order=created_at.desc|"
"settings_first_row|GET|clinic_settings?select=*&limit=1|"
)

printf '%-20s %10s %9s %9s %6s %8s\n' query "rps" "p50" "p99" HTTP rows
for r in "${requests[@]}"; do
    IFS='|' read -r name method path header <<<"$r"
    {
        echo "wrk.method = \"$method\""
        echo "wrk.headers[\"apikey\"] = \"$anon\""
        echo "wrk.headers[\"authorization\"] = \"Bearer $token\""
        [[ -n $header ]] && echo "wrk.headers[\"${header%%: *}\"] = \"${header#*: }\""
        true
    } >"$work/$name.lua"
    status=$(curl -s -o "$work/$name.body" -w '%{http_code}' -X "$method" ${header:+-H "$header"} \
        -H "apikey: $anon" -H "authorization: Bearer $token" "$KAVINORA_URL/rest/v1/$path")
    rows=$(node -e 'try { const v = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
        console.log(Array.isArray(v) ? v.length : 1) } catch { console.log("-") }' "$work/$name.body")
    wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$work/$name.lua" \
        "$KAVINORA_URL/rest/v1/$path" >"$work/$name.wrk" 2>&1 || true
    printf '%-20s %10s %9s %9s %6s %8s\n' "$name" "$(awk '/Requests\/sec/ {print $2}' "$work/$name.wrk")" \
        "$(awk '$1 == "50%" {print $2}' "$work/$name.wrk")" "$(awk '$1 == "99%" {print $2}' "$work/$name.wrk")" \
        "$status" "$rows"
done
