// Starts `kavinora --embedded` several times on the current X display and prints, per run and
// as medians, the time from launch to the first painted frame of the embedded index page and
// the memory of the shell with all its WebKit processes once the page has settled.
//
// usage: kavinora-shell-bench <kavinora> [runs] [settle seconds] [hosted address]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "process_stats.hpp"
#include "x11_window.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double first_paint_ms = 0;
    double cpu_ms = 0;  // spent by all the shell's processes until the first paint
    bench::TreeMemory memory;
};

pid_t launch(const char* program, const char* hosted) {
    std::fflush(nullptr);  // or the child would write out the parent's buffered lines again
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        if (hosted) {
            execl(program, program, "--embedded", "--url", hosted, static_cast<char*>(nullptr));
        } else {
            execl(program, program, "--embedded", static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    return pid;
}

/// Milliseconds from `start` until the window shows more than its background, if within 30 s.
std::optional<double> wait_for_first_paint(shell::x11::Connection& x, Clock::time_point start) {
    while (Clock::now() - start < std::chrono::seconds(30)) {
        if (auto window = x.find_window("Kavinora")) {
            auto image = x.capture(*window);
            if (image && !shell::x11::looks_blank(*image)) {
                return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

void stop(const std::vector<pid_t>& tree) {
    for (pid_t pid : tree) {
        kill(pid, SIGTERM);
    }
    waitpid(tree.front(), nullptr, 0);
    // Give the WebKit children a moment to follow their parent before the next run starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (pid_t pid : tree) {
        kill(pid, SIGKILL);
    }
}

std::optional<Run> measure_once(const char* program, const char* hosted, shell::x11::Connection& x,
                                int settle_s) {
    auto start = Clock::now();
    pid_t pid = launch(program, hosted);
    if (pid < 0) {
        return std::nullopt;
    }
    auto paint = wait_for_first_paint(x, start);
    std::optional<Run> run;
    if (paint) {
        double cpu = bench::cpu_ms(bench::process_tree(pid));
        std::this_thread::sleep_for(std::chrono::seconds(settle_s));
        run = Run{*paint, cpu, bench::measure(bench::process_tree(pid))};
    }
    stop(bench::process_tree(pid));
    return run;
}

template <class T, class F>
double median(const std::vector<T>& runs, F value) {
    std::vector<double> values;
    for (const auto& r : runs) {
        values.push_back(value(r));
    }
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <kavinora> [runs] [settle seconds] [hosted address]\n",
                     argv[0]);
        return 2;
    }
    int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    int settle = argc > 3 ? std::atoi(argv[3]) : 2;
    const char* hosted = argc > 4 ? argv[4] : nullptr;
    if (runs < 1) {
        std::fprintf(stderr, "runs must be at least 1\n");
        return 2;
    }
    shell::x11::Connection x;
    if (!x.ok()) {
        std::fprintf(stderr, "no X display (run under xvfb-run or bench/shell/run.sh)\n");
        return 1;
    }
    std::vector<Run> results;
    for (int i = 0; i < runs; ++i) {
        auto run = measure_once(argv[1], hosted, x, settle);
        if (!run) {
            std::fprintf(stderr, "run %d: the window never painted\n", i + 1);
            return 1;
        }
        std::printf(
            "run %d: first paint %.0f ms (CPU %.0f ms), %d processes, RSS %.1f MiB, PSS %.1f MiB\n",
            i + 1, run->first_paint_ms, run->cpu_ms, static_cast<int>(run->memory.members.size()),
            run->memory.rss_kib / 1024.0, run->memory.pss_kib / 1024.0);
        results.push_back(*run);
    }
    std::printf("processes of the last run:\n");
    for (const auto& m : results.back().memory.members) {
        std::printf("  %-16s RSS %7.1f MiB  PSS %7.1f MiB\n", m.name.c_str(), m.rss_kib / 1024.0,
                    m.pss_kib / 1024.0);
    }
    std::printf(
        "median of %d runs: first paint %.0f ms (CPU %.0f ms), RSS %.1f MiB, PSS %.1f MiB\n", runs,
        median(results, [](const Run& r) { return r.first_paint_ms; }),
        median(results, [](const Run& r) { return r.cpu_ms; }),
        median(results, [](const Run& r) { return r.memory.rss_kib / 1024.0; }),
        median(results, [](const Run& r) { return r.memory.pss_kib / 1024.0; }));
    return 0;
}
