// The private PostgreSQL cluster kept in the data directory when no DATABASE_URL is given.
#pragma once

#include <filesystem>
#include <string>

namespace local_db {

/// Creates (initdb) on first use, starts it on a Unix socket only, stops it on destruction.
/// As root, PostgreSQL runs as the unprivileged system user `kavinora-pg`.
class Cluster {
public:
    /// Throws std::runtime_error naming what failed (start-up only).
    explicit Cluster(const std::filesystem::path& data_dir);
    ~Cluster();
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;

    /// libpq connection string for the cluster's superuser.
    std::string conninfo() const;
    /// Stops the cluster (fast mode); safe to call twice.
    void stop();

private:
    std::filesystem::path cluster_dir_;
    std::filesystem::path socket_dir_;
    std::filesystem::path bin_dir_;
    bool running_ = false;
};

/// libpq connection string for the superuser of the cluster kept in `data_dir`, if it runs.
std::string conninfo_in(const std::filesystem::path& data_dir);

}  // namespace local_db
