// initdb / pg_ctl for the private cluster, dropping root privileges for PostgreSQL's sake.
#include "local_db/cluster.hpp"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fmt/format.h>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/log.hpp"

namespace local_db {
namespace fs = std::filesystem;
namespace {

// PostgreSQL refuses to run as root, so when the server runs as root the cluster belongs to this
// system account.
constexpr const char* cluster_user = "kavinora-pg";

struct Account {
    uid_t uid;
    gid_t gid;
};

/// The account PostgreSQL runs as: ourselves, or kavinora-pg when we are root.
std::optional<Account> postgres_account() {
    // When not root, nullopt makes every child run as ourselves with no identity switch.
    if (::geteuid() != 0) {
        return std::nullopt;
    }
    passwd* pw = ::getpwnam(cluster_user);
    if (!pw) {
        throw std::runtime_error(std::string("running as root needs the system user ") +
                                 cluster_user + " (run scripts/setup.sh)");
    }
    return Account{pw->pw_uid, pw->pw_gid};
}

/// Runs a program (optionally as `account`) and returns its exit status.
int run(const std::vector<std::string>& argv, const std::optional<Account>& account) {
    pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        if (account) {
            // Groups are dropped first and setuid comes last, because once the user id is dropped
            // the process can no longer change its groups. Failing to drop exits with 126 before
            // exec.
            if (::setgroups(0, nullptr) != 0 || ::setgid(account->gid) != 0 ||
                ::setuid(account->uid) != 0) {
                ::_exit(126);
            }
        }
        std::vector<char*> args;
        for (const auto& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        // execv needs a null-terminated array and does no PATH search, so argv[0] must be a full
        // path; 127 reports that the program could not start.
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    // Retries until the child is reaped, e.g. after an interrupted wait.
    while (::waitpid(pid, &status, 0) < 0) {
    }
    // A child that did not exit normally, such as one killed by a signal, reports 128.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

fs::path find_bin_dir() {
    // A non-empty KAVINORA_PG_BIN wins; otherwise the first of versions 17, 16 and 15 that has an
    // initdb is used.
    if (const char* env = std::getenv("KAVINORA_PG_BIN"); env && *env) {
        return env;
    }
    for (const char* v : {"17", "16", "15"}) {
        fs::path p = fs::path("/usr/lib/postgresql") / v / "bin";
        if (fs::exists(p / "initdb")) {
            return p;
        }
    }
    throw std::runtime_error("PostgreSQL server binaries not found (set KAVINORA_PG_BIN)");
}

void make_owned_dir(const fs::path& dir, const std::optional<Account>& account, mode_t mode) {
    fs::create_directories(dir);
    // Ownership changes only when an account is given; otherwise the directory keeps our own.
    if (account && ::chown(dir.c_str(), account->uid, account->gid) != 0) {
        throw std::runtime_error("cannot give " + dir.string() + " to " + cluster_user);
    }
    ::chmod(dir.c_str(), mode);
}

/// PostgreSQL must reach its directory; a path below a private home is moved to /var/lib.
fs::path reachable_cluster_dir(const fs::path& data_dir, const std::optional<Account>& account) {
    fs::path wanted = data_dir / "postgres";
    // The usual path is kept when not root, when it is already a symlink from an earlier
    // relocation, or when the account can search data_dir (test -x run as that account exits 0).
    if (!account || fs::is_symlink(wanted) ||
        run({"/usr/bin/test", "-x", data_dir.string()}, account) == 0) {
        return wanted;
    }
    // The hash of the data directory path, formatted as 16 zero-padded hex digits, names the
    // relocated cluster directory.
    auto key = std::hash<std::string>{}(data_dir.string());
    fs::path outside = fs::path("/var/lib/kavinora/clusters") / fmt::format("{:016x}", key);
    // The parent stays owned by us and world-searchable at 0755; the cluster directory itself
    // belongs to the account at 0700.
    make_owned_dir(outside.parent_path(), std::nullopt, 0755);
    make_owned_dir(outside, account, 0700);
    // Later runs find this symlink and keep using the relocated directory without hashing again.
    fs::create_directory_symlink(outside, wanted);
    return wanted;
}

}  // namespace

Cluster::Cluster(const fs::path& data_dir) : bin_dir_(find_bin_dir()) {
    const auto account = postgres_account();
    fs::create_directories(data_dir);
    ::chmod(data_dir.c_str(), 0755);
    cluster_dir_ = reachable_cluster_dir(data_dir, account);
    socket_dir_ = cluster_dir_ / "socket";
    const fs::path pg_data = cluster_dir_ / "data";
    make_owned_dir(cluster_dir_, account, 0700);

    // PG_VERSION exists only in an initialised cluster, so initdb runs once.
    if (!fs::exists(pg_data / "PG_VERSION")) {
        core::log::info("creating the private database cluster in " + pg_data.string());
        // Trust authentication relies on the socket directory and socket being 0700, which admits
        // only the owning account.
        int rc = run({(bin_dir_ / "initdb").string(), "-D", pg_data.string(), "-U", "postgres",
                      "--auth=trust", "-E", "UTF8", "--locale=C.UTF-8", "--no-instructions"},
                     account);
        if (rc != 0) {
            throw std::runtime_error(fmt::format("initdb failed with status {}", rc));
        }
    }
    make_owned_dir(socket_dir_, account, 0700);

    const std::string pg_ctl = (bin_dir_ / "pg_ctl").string();
    // pg_ctl status exits non-zero when no server runs on this data directory, so a running
    // cluster is reused rather than started again.
    if (run({pg_ctl, "status", "-D", pg_data.string()}, account) != 0) {
        // No TCP port; the socket directory and the socket itself are private to the owner.
        std::string options = fmt::format(
            "-c listen_addresses= -c unix_socket_directories={} -c unix_socket_permissions=0700 "
            "-c max_connections=100 -c shared_buffers=256MB",
            socket_dir_.string());
        // -w waits up to 120 seconds (-t) for the server to accept connections, and the server's
        // output goes to postgres.log.
        int rc = run({pg_ctl, "start", "-D", pg_data.string(), "-w", "-t", "120", "-s", "-l",
                      (cluster_dir_ / "postgres.log").string(), "-o", options},
                     account);
        if (rc != 0) {
            throw std::runtime_error(fmt::format("PostgreSQL did not start (status {}); see {}", rc,
                                                 (cluster_dir_ / "postgres.log").string()));
        }
    }
    // Set whether this call started the server or found it running, so the destructor stops it
    // either way.
    running_ = true;
}

Cluster::~Cluster() { stop(); }

namespace {

std::string socket_conninfo(const fs::path& socket_dir) {
    // A host that is a directory makes libpq use the Unix socket inside it, and the port only
    // picks the socket file's name.
    return fmt::format("host={} port=5432 user=postgres dbname=postgres application_name=kavinora",
                       socket_dir.string());
}

}  // namespace

std::string Cluster::conninfo() const { return socket_conninfo(socket_dir_); }

std::string conninfo_in(const fs::path& data_dir) {
    // The same path the constructor uses, data_dir/postgres/socket, which also resolves through a
    // relocation symlink.
    return socket_conninfo(data_dir / "postgres" / "socket");
}

void Cluster::stop() {
    if (!running_) {
        return;
    }
    // Cleared first, so a second stop, e.g. from the destructor after an explicit call, does
    // nothing.
    running_ = false;
    // Fast mode rolls back open transactions and disconnects clients, and -w waits for the
    // shutdown to finish; the exit status is ignored.
    run({(bin_dir_ / "pg_ctl").string(), "stop", "-D", (cluster_dir_ / "data").string(), "-m",
         "fast", "-w", "-s"},
        postgres_account());
}

}  // namespace local_db
