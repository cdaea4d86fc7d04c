// Blocking libpq on the writer thread: the subscribers' loop never waits on it.
#include "database.hpp"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Parameter 1 is the row id and parameter 2 the notes tag; the clinic id is computed in SQL with
// the same md5 expression that `seed` deletes by, so each row inserted here is cleared by the next
// `seed`.
const char* insert_sql =
    "insert into public.appointments (id, clinic_id, patient_id, date, time, status, notes) "
    "values ($1::uuid, md5('bench-realtime-clinic-a')::uuid, md5('bench-realtime-patient')::uuid, "
    "current_date, '10:00', 'pending', $2)";
// Only `notes` changes, on the row whose id the preceding even change inserted.
const char* update_sql = "update public.appointments set notes = $2 where id = $1::uuid";

// Puts `seq` in lowercase hex, zero-padded to 12 digits, into the last group so the `$1::uuid`
// cast accepts it; for example 26 gives a value ending in `00000000001a`.
std::string row_id(long seq) { return fmt::format("00000000-0000-4000-8000-{:012x}", seq); }

}  // namespace

// Seq 7 gives "kvb:7"; `newest_tag` scans subscriber messages for this exact prefix followed by
// digits and a quote, so the two formats must change together.
std::string change_tag(long seq) { return fmt::format("kvb:{}", seq); }

// `conn_` is already constructed when the body runs, so the throws below still close the
// connection through `PQfinish`.
Database::Database(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str()), &PQfinish) {
    if (PQstatus(conn_.get()) != CONNECTION_OK) {
        throw std::runtime_error(std::string("database: ") + PQerrorMessage(conn_.get()));
    }
    // Prepares both statements once, under the names `write_changes` picks by seq parity;
    // parameter types are left for the server to infer.
    for (const auto& [name, sql] : {std::pair{"ins", insert_sql}, std::pair{"upd", update_sql}}) {
        Result prepared(PQprepare(conn_.get(), name, sql, 2, nullptr), &PQclear);
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
            throw std::runtime_error(std::string("prepare: ") + PQerrorMessage(conn_.get()));
        }
    }
}

// Tuple results pass as well as command results, so a fixture script or a select can run through
// here. With several statements, PQexec reports only the last one's status.
void Database::exec(const std::string& sql) {
    Result result(PQexec(conn_.get(), sql.c_str()), &PQclear);
    auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw std::runtime_error(std::string("sql: ") + PQerrorMessage(conn_.get()));
    }
}

// The order matters: the fixture runs first, then this clinic's old appointments are deleted, and
// only then are users read. A `clinic_tag` of "a" makes a user an insider; any other tag makes
// them an outsider.
Users Database::seed(const std::string& fixture_path, int insiders, int outsiders) {
    std::ifstream file(fixture_path);
    std::stringstream text;
    text << file.rdbuf();
    exec(text.str());
    // Rows left by an earlier run would collide with this run's numbered ids.
    exec("delete from public.appointments where clinic_id = md5('bench-realtime-clinic-a')::uuid");
    std::string sql = fmt::format("select clinic_tag, member from bench_realtime.seed({}, {})",
                                  insiders, outsiders);
    Result result(PQexec(conn_.get(), sql.c_str()), &PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        throw std::runtime_error(std::string("seed: ") + PQerrorMessage(conn_.get()));
    }
    Users users;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        std::string clinic = PQgetvalue(result.get(), row, 0);
        (clinic == "a" ? users.insiders : users.outsiders)
            .emplace_back(PQgetvalue(result.get(), row, 1));
    }
    return users;
}

// The count is truncated, so rate 20 for 20 s gives 400 changes. Change i is due at start + i/rate
// (50 ms apart at rate 20). Each sleep targets an absolute time, so a slow statement causes no
// drift: later changes go out at once to catch up.
long Database::write_changes(double rate, int seconds, long first_seq, SendTimes& sent) {
    const auto start = Clock::now();
    const long count = static_cast<long>(rate * seconds);
    for (long i = 0; i < count; ++i) {
        std::this_thread::sleep_until(
            start + std::chrono::nanoseconds(static_cast<long long>(i * 1e9 / rate)));
        const long seq = first_seq + i;
        // Even changes insert a row; odd ones update the row the previous change inserted.
        const std::string id = row_id(seq - seq % 2);
        const std::string tag = change_tag(seq);
        const char* params[] = {id.c_str(), tag.c_str()};
        // The time is stored before the statement runs, so latency includes the write round trip.
        // It is atomic because subscribers read it on the loop thread.
        sent[seq].store(Clock::now().time_since_epoch().count());
        Result result(PQexecPrepared(conn_.get(), seq % 2 == 0 ? "ins" : "upd", 2, params, nullptr,
                                     nullptr, 0),
                      &PQclear);
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            throw std::runtime_error(std::string("write: ") + PQerrorMessage(conn_.get()));
        }
    }
    // The returned value is `first_seq + count` whether `count` is even or odd.
    return first_seq + count;
}

}  // namespace bench
