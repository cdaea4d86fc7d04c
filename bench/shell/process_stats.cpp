// Walks /proc for a process tree and reads each member's VmRSS, Pss and CPU time.
#include "process_stats.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace bench {
namespace {

/// The fields of /proc/<pid>/stat after the command name, starting with the state (field 3).
std::vector<std::string> stat_fields(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces; the fields after it are fixed.
    auto close = stat.rfind(')');
    std::vector<std::string> fields;
    if (close != std::string::npos) {
        std::istringstream rest(stat.substr(close + 2));
        for (std::string f; rest >> f;) {
            fields.push_back(f);
        }
    }
    return fields;
}

/// The parent of `pid`, or 0.
pid_t parent_of(pid_t pid) {
    auto fields = stat_fields(pid);
    return fields.size() > 1 ? std::stoi(fields[1]) : 0;
}

/// The value in KiB of the line starting with `key` in a /proc status-like file.
long field_kib(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(key)) {
            return std::stol(line.substr(key.size()));
        }
    }
    return 0;
}

}  // namespace

std::vector<pid_t> process_tree(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos) {
            pid_t pid = std::stoi(name);
            children.emplace(parent_of(pid), pid);
        }
    }
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        auto [first, last] = children.equal_range(tree[i]);
        for (auto it = first; it != last; ++it) {
            tree.push_back(it->second);
        }
    }
    return tree;
}

TreeMemory measure(const std::vector<pid_t>& pids) {
    TreeMemory total;
    for (pid_t pid : pids) {
        std::string dir = "/proc/" + std::to_string(pid);
        ProcessMemory member{pid, "", field_kib(dir + "/status", "VmRSS:"),
                             field_kib(dir + "/smaps_rollup", "Pss:")};
        std::ifstream(dir + "/comm") >> member.name;
        total.rss_kib += member.rss_kib;
        total.pss_kib += member.pss_kib;
        if (member.rss_kib > 0) {
            total.members.push_back(member);
        }
    }
    return total;
}

double cpu_ms(const std::vector<pid_t>& pids) {
    const double tick_ms = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    double total = 0;
    for (pid_t pid : pids) {
        auto fields = stat_fields(pid);
        // utime and stime are fields 14 and 15 of the stat line; index 0 here is field 3.
        if (fields.size() > 12) {
            total += (std::stod(fields[11]) + std::stod(fields[12])) * tick_ms;
        }
    }
    return total;
}

}  // namespace bench
