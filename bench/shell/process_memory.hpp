// Memory of a process and all its descendants, read from /proc.
#pragma once

#include <sys/types.h>

#include <vector>

namespace bench {

/// Resident and proportional set sizes summed over a process tree, in KiB.
struct TreeMemory {
    long rss_kib = 0;
    long pss_kib = 0;
    int processes = 0;
};

/// `root` and every process descended from it, as found now.
std::vector<pid_t> process_tree(pid_t root);

/// Sums VmRSS and Pss over `pids`; processes that vanished meanwhile count as zero.
TreeMemory measure(const std::vector<pid_t>& pids);

}  // namespace bench
