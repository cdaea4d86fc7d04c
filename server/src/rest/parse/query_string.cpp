// Query-string decoding with strict UTF-8 checks, so no malformed text reaches SQL parameters.
#include "rest/parse/query_string.hpp"

#include <cstdint>

namespace rest::parse {
// Accepts either letter case: 'b' and 'B' both give 11.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

namespace {

// Length of the UTF-8 sequence starting with `lead`, 0 when `lead` cannot start one.
std::size_t sequence_length(std::uint8_t lead) {
    // Leads 0x80 to 0xC1 are continuation bytes or overlong two-byte forms, and 0xF5 and above
    // would lie past U+10FFFF, so all of these give 0.
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

}  // namespace

// Walks one sequence at a time. It checks the lead byte, that the whole sequence fits, that every
// following byte has top bits 10, and the second-byte range for three- and four-byte leads. A NUL
// lead is rejected as well.
bool is_clean_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        const std::size_t n = sequence_length(lead);
        if (lead == 0 || n == 0 || i + n > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        // For example, E0 80 80 is an overlong form and fails because its second byte is below
        // 0xA0, and ED A0 80 is a surrogate and fails because its second byte is above 0x9F.
        if (n >= 3) {
            const auto second = static_cast<std::uint8_t>(text[i + 1]);
            // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
                (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
                return false;
            }
        }
        i += n;
    }
    return true;
}

core::Error invalid_encoding_error() {
    return core::make_error(core::Errc::bad_request, "22021",
                            "invalid byte sequence for encoding \"UTF8\"");
}

// '+' becomes a space, and a '%' not followed by two hex digits is copied as is, so "%zz" stays
// "%zz". UTF-8 is checked once on the whole result, so a character split across escapes, such as
// "%C3%A9", passes.
core::Result<std::string> percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
                   hex_value(text[i + 2]) >= 0) {
            // i + 2 < size ensures both digits exist, so a "%4" at the end stays literal.
            out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    if (!is_clean_utf8(out)) {
        return invalid_encoding_error();
    }
    return out;
}

core::Result<std::vector<QueryParam>> split_query(std::string_view query) {
    std::vector<QueryParam> params;
    // Empty pairs from "&&" or a trailing "&" are skipped. A pair without "=" gets an empty value.
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const std::size_t eq = pair.find('=');
        // The key and value are decoded separately after splitting, so an encoded "%3D" or "%26"
        // stays inside its key or value.
        auto key = percent_decode(pair.substr(0, eq));
        if (!key) {
            return key.error();
        }
        auto value =
            percent_decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        if (!value) {
            return value.error();
        }
        params.push_back({std::move(*key), std::move(*value)});
    }
    return params;
}

// A decoding error anywhere in the query makes every lookup return empty. Only the first
// occurrence of name counts.
std::string query_value(std::string_view query, std::string_view name) {
    auto params = split_query(query);
    if (!params) {
        return {};
    }
    for (const auto& param : *params) {
        if (param.key == name) {
            return param.value;
        }
    }
    return {};
}

}  // namespace rest::parse
