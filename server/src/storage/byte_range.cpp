// Range parsing stays lenient where HTTP allows ignoring the header, strict where it must refuse.
#include "storage/byte_range.hpp"

#include <charconv>

namespace storage {

namespace {

// Accepts only text made up entirely of decimal digits that fits in uint64. Empty text, a sign,
// trailing characters or overflow give nullopt.
std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

core::Error unsatisfiable() {
    return core::make_error(core::Errc::range_not_satisfiable, "InvalidRange",
                            "The requested range is not satisfiable");
}

}  // namespace

core::Result<std::optional<ByteRange>> parse_byte_range(std::optional<std::string_view> header,
                                                        std::uint64_t size) {
    constexpr std::string_view unit = "bytes=";
    // A header with another unit, or with a comma (several ranges), is ignored and the whole
    // object is served rather than refused.
    if (!header || !header->starts_with(unit) || header->find(',') != std::string_view::npos) {
        return std::optional<ByteRange>{};
    }
    std::string_view spec = header->substr(unit.size());
    std::size_t dash = spec.find('-');
    if (dash == std::string_view::npos) {
        return std::optional<ByteRange>{};
    }
    std::string_view left = spec.substr(0, dash);
    std::string_view right = spec.substr(dash + 1);
    // Suffix form: "bytes=-500" on a 1200-byte object gives 700-1199. A suffix larger than the
    // object clamps to the whole object; "-0" or an empty object is unsatisfiable.
    if (left.empty()) {
        auto suffix = number(right);
        if (!suffix) {
            return std::optional<ByteRange>{};
        }
        if (*suffix == 0 || size == 0) {
            return unsatisfiable();
        }
        std::uint64_t length = std::min(*suffix, size);
        return std::optional<ByteRange>{ByteRange{size - length, size - 1}};
    }
    auto first = number(left);
    // An open end such as "bytes=100-" means up to size-1. For a zero-size object size-1 wraps,
    // but the first >= size check below refuses it before last is used.
    auto last = right.empty() ? std::optional<std::uint64_t>{size - 1} : number(right);
    if (!first || !last) {
        return std::optional<ByteRange>{};
    }
    if (*first >= size) {
        return unsatisfiable();
    }
    if (*last < *first) {
        // A reversed range like "bytes=5-2" is ignored rather than refused.
        return std::optional<ByteRange>{};
    }
    // A last byte past the end is clamped: "bytes=0-999" on 500 bytes gives 0-499.
    return std::optional<ByteRange>{ByteRange{*first, std::min(*last, size - 1)}};
}

}  // namespace storage
