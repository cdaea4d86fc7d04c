// Realtime fan-out benchmark: N staff of one clinic subscribe to appointment changes while a
// writer inserts and updates that clinic's appointments at a steady rate; staff of a second
// clinic subscribe too and must receive nothing. Prints throughput, losses, leaks and latency.
#include <fmt/format.h>

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

#include "database.hpp"
#include "jwt.hpp"
#include "subscriber.hpp"

namespace asio = boost::asio;
using namespace std::chrono_literals;

namespace bench {
namespace {

// These defaults match the fallbacks `read_options` passes to `env`, so they hold either way.
struct Options {
    std::vector<int> subscriber_counts{100, 500};
    std::vector<double> rates{20, 50};
    int seconds = 20;
    int outsiders = 5;
    std::string conninfo;
    std::string secret;
    Target target;
};

// An unset or empty variable yields the fallback. An empty fallback marks the variable as
// required, so a missing value throws.
std::string env(const char* name, const std::string& fallback = {}) {
    const char* value = std::getenv(name);
    if (value && *value) {
        return value;
    }
    if (fallback.empty()) {
        throw std::runtime_error(
            fmt::format("{} is not set: run through scripts/test-env.sh", name));
    }
    return fallback;
}

// Items split on commas and go through `stod` before the cast, so "100.7" read as int becomes 100;
// an empty item makes `stod` throw `std::invalid_argument`.
template <typename T>
std::vector<T> list(const std::string& text) {
    std::vector<T> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        out.push_back(static_cast<T>(std::stod(item)));
    }
    return out;
}

Options read_options() {
    Options o;
    o.subscriber_counts = list<int>(env("BENCH_SUBSCRIBERS", "100,500"));
    o.rates = list<double>(env("BENCH_RATES", "20,50"));
    o.seconds = std::stoi(env("BENCH_SECONDS", "20"));
    o.outsiders = std::stoi(env("BENCH_OUTSIDERS", "5"));
    o.conninfo = env("KAVINORA_DB_CONNINFO");
    o.secret = env("KAVINORA_JWT_SECRET");
    std::string url = env("KAVINORA_URL");
    auto host_at = url.find("://") + 3;
    auto colon = url.find(':', host_at);
    o.target.host = url.substr(host_at, colon - host_at);
    o.target.port = url.substr(colon + 1);
    // The anon key is itself a token with role anon, valid for 24 hours and signed with the same
    // secret.
    o.target.anon_key = token_for("anon", "", o.secret, 24 * 3600);
    return o;
}

// This suspends only the calling coroutine, so the single loop thread keeps serving every
// subscriber.
asio::awaitable<void> sleep_for(std::chrono::steady_clock::duration d) {
    asio::steady_timer timer(co_await asio::this_coro::executor, d);
    co_await timer.async_wait(asio::use_awaitable);
}

double percentile(const std::vector<long long>& sorted_us, double p) {
    if (sorted_us.empty()) {
        return 0;
    }
    // Nearest rank after rounding: with 200 samples, p 0.95 gives 0.95*199+0.5 = 189.55, so index
    // 189. Microseconds are divided by 1000 to print milliseconds.
    auto index = static_cast<std::size_t>(p * static_cast<double>(sorted_us.size() - 1) + 0.5);
    return static_cast<double>(sorted_us[index]) / 1000.0;
}

void print_phase(int n, double rate, long first, long end, double sent_seconds, Tally& tally) {
    long delivered = 0;
    long lost = 0;
    long duplicates = 0;
    // A seq delivered to fewer than n insiders adds the shortfall to lost, and one delivered to
    // more than n adds the excess to dups. A seq nobody received adds n lost.
    for (long seq = first; seq < end; ++seq) {
        delivered += tally.delivered[seq];
        lost += std::max(0, n - tally.delivered[seq]);
        duplicates += std::max(0, tally.delivered[seq] - n);
    }
    auto& l = tally.latencies_us;
    std::sort(l.begin(), l.end());
    fmt::print(
        "{:>5} {:>6.0f} {:>9.1f} {:>12.0f} {:>7} {:>5} {:>5} {:>6} {:>8.1f} {:>8.1f} "
        "{:>8.1f} {:>8.1f}\n",
        n, rate, static_cast<double>(end - first) / sent_seconds,
        static_cast<double>(delivered) / sent_seconds, lost, duplicates, tally.leaks, tally.errors,
        percentile(l, 0.50), percentile(l, 0.95), percentile(l, 0.99),
        l.empty() ? 0.0 : static_cast<double>(l.back()) / 1000.0);
    std::fflush(stdout);
}

/// Runs the writer on its own thread while the loop keeps receiving; returns the next seq.
asio::awaitable<long> run_phase(Database& db, const Options& o, int n, double rate, long first,
                                SendTimes& sent, Tally& tally) {
    // The writer sets `next`, `failure` and `sent_seconds` before `done`. They are read only after
    // `join`, which orders those writes before the reads.
    std::atomic<bool> done = false;
    long next = first;
    double sent_seconds = 0;
    std::string failure;
    std::thread writer([&] {
        auto start = Clock::now();
        try {
            next = db.write_changes(rate, o.seconds, first, sent);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        sent_seconds = std::chrono::duration<double>(Clock::now() - start).count();
        done = true;
    });
    // Polling rather than joining right away keeps the loop thread free, because a blocking join
    // here would stop every subscriber from reading during the phase.
    while (!done) {
        co_await sleep_for(20ms);
    }
    writer.join();
    if (!failure.empty()) {
        throw std::runtime_error(failure);
    }
    // Deliveries after this pause still increment their seq's count, but they miss this phase's
    // printed figures.
    co_await sleep_for(2s);  // lets the last changes arrive
    print_phase(n, rate, first, next, sent_seconds, tally);
    co_return next;
}

// The loop sends a round of heartbeats every 20 s (100 sleeps of 200 ms). Checking `stop` between
// short sleeps lets it end within about 200 ms once `run_all` sets the flag.
asio::awaitable<void> heartbeats(std::vector<std::shared_ptr<Subscriber>> subscribers,
                                 const bool& stop) {
    while (!stop) {
        for (int i = 0; i < 100 && !stop; ++i) {
            co_await sleep_for(200ms);
        }
        for (const auto& s : subscribers) {
            if (!stop) {
                co_await s->heartbeat();
            }
        }
    }
}

asio::awaitable<void> run_all(asio::io_context& io, Database& db, const Options& o,
                              const Users& users) {
    // 2^20 send-time slots are shared by every phase, since seq keeps growing across subscriber
    // counts and rates.
    SendTimes sent(1 << 20);
    long seq = 0;
    fmt::print("{:>5} {:>6} {:>9} {:>12} {:>7} {:>5} {:>5} {:>6} {:>8} {:>8} {:>8} {:>8}\n", "subs",
               "rate", "changes/s", "delivered/s", "lost", "dups", "leaks", "errors", "p50 ms",
               "p95 ms", "p99 ms", "max ms");
    for (int n : o.subscriber_counts) {
        Tally tally;
        // Delivery counts restart for each subscriber count, but stay indexed by the global seq.
        tally.delivered.assign(sent.size(), 0);
        std::vector<std::shared_ptr<Subscriber>> subscribers;
        // The first n subscribers take `users.insiders[0..n-1]` and the rest take outsiders.
        // `main` seeded as many insiders as the largest count, so every n fits.
        for (int i = 0; i < n + o.outsiders; ++i) {
            bool insider = i < n;
            const auto& id = insider ? users.insiders[i] : users.outsiders[i - n];
            auto s =
                std::make_shared<Subscriber>(io, token_for("authenticated", id, o.secret), insider);
            subscribers.push_back(s);
            // The lambda holds `s` by shared_ptr, which keeps the subscriber alive while `run` is
            // suspended.
            asio::co_spawn(
                io, [s, &o, &tally, &sent]() { return s->run(o.target, tally, sent); },
                asio::detached);
        }
        const auto join_start = Clock::now();
        // A subscriber that failed counts as settled, so the wait ends early rather than running
        // the full 60 s on a dead socket.
        auto all_joined = [&] {
            return std::all_of(subscribers.begin(), subscribers.end(),
                               [](const auto& s) { return s->joined() || s->failed(); });
        };
        while (!all_joined() && Clock::now() - join_start < 60s) {
            co_await sleep_for(20ms);
        }
        auto joined = std::count_if(subscribers.begin(), subscribers.end(),
                                    [](const auto& s) { return s->joined(); });
        std::cerr << fmt::format("{} of {} subscribers joined in {:.2f} s\n", joined,
                                 subscribers.size(),
                                 std::chrono::duration<double>(Clock::now() - join_start).count());
        bool stop = false;
        asio::co_spawn(io, heartbeats(subscribers, stop), asio::detached);
        for (double rate : o.rates) {
            tally.latencies_us.clear();
            tally.leaks = 0;
            tally.errors = 0;
            // `seq + seq % 2` rounds up to even so each phase opens with an insert; if the
            // previous phase returned 401, this one starts at 402 and 401 is never used.
            seq = co_await run_phase(db, o, n, rate, seq + seq % 2, sent, tally);
        }
        stop = true;
        for (const auto& s : subscribers) {
            // Closing the sockets makes each pending read fail, so every `run` returns.
            s->close();
        }
        co_await sleep_for(1s);  // lets the readers and the heartbeat loop end
    }
}

}  // namespace
}  // namespace bench

int main() {
    try {
        auto options = bench::read_options();
        bench::Database db(options.conninfo);
        int most =
            *std::max_element(options.subscriber_counts.begin(), options.subscriber_counts.end());
        // Seeding runs once, for the largest subscriber count and the configured outsiders.
        auto users = db.seed(KAVINORA_BENCH_FIXTURE, most, options.outsiders);
        fmt::print("realtime fan-out: {} s per rate, {} subscribers of another clinic\n",
                   options.seconds, options.outsiders);
        asio::io_context io;
        std::exception_ptr failure;
        // The handler runs when `run_all` ends, normally or by exception. It stops the loop, which
        // abandons the detached subscriber coroutines, and keeps the exception so `main` can
        // rethrow it and exit with 1.
        asio::co_spawn(io, bench::run_all(io, db, options, users), [&](std::exception_ptr e) {
            failure = e;
            io.stop();
        });
        io.run();
        if (failure) {
            std::rethrow_exception(failure);
        }
    } catch (const std::exception& e) {
        std::cerr << "realtime bench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
