// Log lines to stderr with a UTC timestamp, written whole so threads do not interleave.
#include "core/log.hpp"

#include <chrono>
#include <cstdio>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <string>

namespace core::log {
namespace {

void write(std::string_view level, std::string_view text) {
    auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    std::string line = fmt::format("{:%FT%TZ} {} {}\n", now, level, text);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void info(std::string_view text) { write("INFO", text); }
void warn(std::string_view text) { write("WARN", text); }
void error(std::string_view text) { write("ERROR", text); }

}  // namespace core::log
