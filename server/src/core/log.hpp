// One-line log records to standard error; never pass secrets or bodies here.
#pragma once

#include <string_view>

namespace core::log {

/// Writes "<UTC time> <level> <text>" as one line to stderr.
void info(std::string_view text);
void warn(std::string_view text);
void error(std::string_view text);

}  // namespace core::log
