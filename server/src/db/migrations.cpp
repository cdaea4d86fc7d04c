// The migration runner: one transaction per file, recorded in kavinora.schema_migrations.
#include "db/migrations.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace db {
namespace asio = boost::asio;
namespace fs = std::filesystem;

namespace {

// Runs first on every call; "if not exists" makes it a no-op once the schema and table exist, and
// the primary key on name keeps each file recorded at most once.
constexpr const char* bootstrap_sql =
    "create schema if not exists kavinora;"
    "create table if not exists kavinora.schema_migrations("
    " name text primary key, applied_at timestamptz not null default now())";

// Allows only letters, digits, '_', '-' and '.', so the name can be spliced into the INSERT's
// string literal without a quote ending it.
bool safe_name(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// Plain functions do the file work: GCC 12 mishandles some locals inside coroutine loops.
std::vector<fs::path> pending_files(const fs::path& dir, const db::Rows& done_rows) {
    // The names already recorded; a NULL would become "" and match no file.
    std::set<std::string> done;
    for (const auto& row : done_rows.values) {
        done.insert(row[0].value_or(""));
    }
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error_code overload, a missing or unreadable directory yields no entries, so the
    // run applies nothing instead of failing.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const auto& path = entry.path();
        if (entry.is_regular_file() && path.extension() == ".sql" &&
            !done.contains(path.filename().string())) {
            files.push_back(path);
        }
    }
    // Path order is plain string order, so "010_b.sql" runs after "002_a.sql" but "10_b.sql" would
    // run before "9_a.sql"; zero-padded prefixes keep the intended order.
    std::sort(files.begin(), files.end());
    return files;
}

// The file and its record commit together, so a failure leaves no trace of either.
core::Result<Statement> migration_statement(const fs::path& file) {
    const std::string name = file.filename().string();
    if (!safe_name(name)) {
        return core::make_error(core::Errc::internal, "", "unsafe migration file name: " + name);
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The "\n;" ends the file's last statement even when it has no trailing semicolon; a file that
    // ends with one just yields an empty statement.
    return Statement{"BEGIN;\n" + text.str() +
                         "\n;INSERT INTO kavinora.schema_migrations(name) VALUES ('" + name +
                         "');\nCOMMIT;",
                     {}};
}

// Keeps errc and the SQLSTATE and only prefixes the message, e.g. "migration 003_x.sql failed:
// syntax error at ...".
core::Error migration_failed(const fs::path& file, core::Error e) {
    e.message = "migration " + file.filename().string() + " failed: " + e.message;
    return e;
}

}  // namespace

asio::awaitable<core::Result<std::vector<std::string>>> apply_migrations(Pool& pool,
                                                                         const fs::path& dir) {
    const Statement bootstrap{bootstrap_sql, {}};
    auto boot = co_await pool.query(bootstrap);
    if (!boot) {
        co_return boot.error();
    }
    const Statement list{"select name from kavinora.schema_migrations", {}};
    auto done_rows = co_await pool.query(list);
    if (!done_rows) {
        co_return done_rows.error();
    }
    const std::vector<fs::path> files = pending_files(dir, *done_rows);
    std::vector<std::string> applied;
    // Files run one by one and a failure stops the loop, so later files stay pending while those
    // already applied in this run stay committed and recorded.
    for (const auto& file : files) {
        auto statement = migration_statement(file);
        if (!statement) {
            co_return statement.error();
        }
        auto r = co_await pool.query(*statement);
        if (!r) {
            co_return migration_failed(file, r.error());
        }
        applied.push_back(file.filename().string());
    }
    // The names in the order they were applied.
    co_return applied;
}

}  // namespace db
