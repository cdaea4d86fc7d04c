// Looks up embedded files by path and inflates their Brotli streams.
#include "asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace shell {

const Asset* AssetTable::find(std::string_view path) const {
    auto it = std::lower_bound(assets_.begin(), assets_.end(), path,
                               [](const Asset& a, std::string_view p) { return a.path < p; });
    if (it == assets_.end() || it->path != path) {
        return nullptr;
    }
    return &*it;
}

std::optional<std::string> AssetTable::read(const Asset& asset) const {
    std::string out(asset.size, '\0');
    std::size_t decoded_size = out.size();
    // The stored size is known, so one call decodes into a buffer of exactly that length; a
    // stream that decodes to any other length is treated as damaged.
    auto status =
        BrotliDecoderDecompress(asset.compressed_size, blob_ + asset.offset, &decoded_size,
                                reinterpret_cast<std::uint8_t*>(out.data()));
    if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != asset.size) {
        return std::nullopt;
    }
    return out;
}

}  // namespace shell
