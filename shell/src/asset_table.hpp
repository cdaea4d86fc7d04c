// The embedded web build: a sorted table of Brotli-compressed files, looked up by path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

/// One embedded file: its absolute path ("/index.html") and where its compressed bytes lie.
struct Asset {
    std::string_view path;
    std::size_t offset = 0;           // first compressed byte within the table's blob
    std::size_t compressed_size = 0;  // Brotli stream length
    std::size_t size = 0;             // length once decompressed
};

/// The files of one embedded folder; entries are sorted by path (byte order).
class AssetTable {
public:
    /// Wraps generated data: `blob` holds every compressed stream, `assets` indexes it.
    AssetTable(const std::uint8_t* blob, std::span<const Asset> assets)
        : blob_(blob), assets_(assets) {}

    /// The entry stored under exactly `path`, or nullptr.
    const Asset* find(std::string_view path) const;

    /// Every entry, in path order.
    std::span<const Asset> assets() const { return assets_; }

    /// The decompressed bytes of `asset`; empty when the stored stream is damaged.
    std::optional<std::string> read(const Asset& asset) const;

private:
    const std::uint8_t* blob_;
    std::span<const Asset> assets_;
};

/// The web build embedded into this executable.
const AssetTable& embedded_web_assets();

}  // namespace shell
