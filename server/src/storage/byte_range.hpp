// The single byte range of a Range header, as public downloads honour it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/error.hpp"

namespace storage {

/// Bytes [first, last] of an object, both inclusive.
struct ByteRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

/// Parses `bytes=a-b`, `bytes=a-` or `bytes=-n` against an object of `size` bytes.
/// No header, another unit or several ranges give nullopt (serve the whole object);
/// a range past the end is Errc::range_not_satisfiable.
core::Result<std::optional<ByteRange>> parse_byte_range(std::optional<std::string_view> header,
                                                        std::uint64_t size);

}  // namespace storage
