// Splitting and decoding of the percent-encoded query string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"

namespace rest::parse {

struct QueryParam {
    std::string key;
    std::string value;
};

/// Decodes %XX and '+'; the result must be valid UTF-8 without NUL bytes.
core::Result<std::string> percent_decode(std::string_view text);

/// `a=1&b=2` to decoded key/value pairs in order.
core::Result<std::vector<QueryParam>> split_query(std::string_view query);

/// The decoded value of the first parameter `name` in `query`; empty when absent or malformed.
std::string query_value(std::string_view query, std::string_view name);

/// The value of hexadecimal digit `c`, or -1.
int hex_value(char c);

/// True when `text` is well-formed UTF-8 and holds no NUL byte.
bool is_clean_utf8(std::string_view text);

/// The error for text that is not valid UTF-8.
core::Error invalid_encoding_error();

}  // namespace rest::parse
