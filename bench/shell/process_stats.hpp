// Memory and CPU time of a process and all its descendants, read from /proc.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

/// Resident and proportional set sizes of one process, in KiB.
struct ProcessMemory {
    pid_t pid = 0;
    std::string name;
    long rss_kib = 0;
    long pss_kib = 0;
};

/// The same sums over a process tree, with each member.
struct TreeMemory {
    long rss_kib = 0;
    long pss_kib = 0;
    std::vector<ProcessMemory> members;
};

/// `root` and every process descended from it, as found now.
std::vector<pid_t> process_tree(pid_t root);

/// Sums VmRSS and Pss over `pids`; processes that vanished meanwhile count as zero.
TreeMemory measure(const std::vector<pid_t>& pids);

/// CPU time (user + system) spent so far by `pids`, in milliseconds.
double cpu_ms(const std::vector<pid_t>& pids);

}  // namespace bench
