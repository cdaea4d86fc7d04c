// The benchmark's libpq side: seeding the two clinics and writing appointment changes.
#pragma once

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

/// The users the fixture made: staff of the watched clinic and of the other clinic.
struct Users {
    std::vector<std::string> insiders;
    std::vector<std::string> outsiders;
};

/// When each numbered change was sent, in steady-clock nanoseconds (0 = not sent).
using SendTimes = std::vector<std::atomic<long long>>;

class Database {
public:
    /// Connects with a libpq conninfo; throws on failure (the benchmark cannot run without it).
    explicit Database(const std::string& conninfo);

    /// Loads the fixture file and makes (or reuses) the clinics and their users.
    Users seed(const std::string& fixture_path, int insiders, int outsiders);

    /// Sends `rate` changes a second for `seconds`, alternating an insert with an update of the
    /// previous row; change `seq` is tagged in the row's notes. Returns the next unused seq.
    long write_changes(double rate, int seconds, long first_seq, SendTimes& sent);

private:
    void exec(const std::string& sql);

    std::unique_ptr<PGconn, decltype(&PQfinish)> conn_;
};

/// The tag a change carries in `notes`, which subscribers read back.
std::string change_tag(long seq);

}  // namespace bench
