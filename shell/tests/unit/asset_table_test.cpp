// The embedding round trip: every fixture file comes back byte-identical from the table.
#include "asset_table.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "fixture_table.hpp"

namespace fs = std::filesystem;

namespace {

// The whole file is read in binary mode so the comparison is byte-exact; a file that cannot be
// opened gives an empty string.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The check runs both ways: every regular file under the fixture directory is found and read back
// equal, and the embedded set must equal the on-disk set, so the table holds nothing extra. The
// minimum of 5 files keeps an empty directory from passing.
TEST(AssetTable, HoldsEveryFixtureFileByteForByteAndNothingElse) {
    const fs::path root = KAVINORA_SHELL_FIXTURE_DIR;
    const auto& table = shell::fixture_assets();
    std::set<std::string> on_disk;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (!item.is_regular_file()) {
            continue;
        }
        // Table keys are "/" plus the path relative to the root with forward slashes, so
        // "assets/app.js" under the root is looked up as "/assets/app.js".
        std::string path = "/" + fs::relative(item.path(), root).generic_string();
        on_disk.insert(path);
        const shell::Asset* asset = table.find(path);
        ASSERT_NE(asset, nullptr) << path;
        auto bytes = table.read(*asset);
        ASSERT_TRUE(bytes.has_value()) << path;
        EXPECT_EQ(*bytes, slurp(item.path())) << path;
    }
    std::set<std::string> embedded;
    for (const auto& asset : table.assets()) {
        embedded.insert(std::string(asset.path));
    }
    EXPECT_EQ(embedded, on_disk);
    EXPECT_GE(on_disk.size(), 5u);
}

TEST(AssetTable, StoresStreamsCompressedAndSortedByPath) {
    const auto& table = shell::fixture_assets();
    const shell::Asset* script = table.find("/assets/app.js");
    ASSERT_NE(script, nullptr);
    // The stored stream must be under a quarter of the original size, which holds only if the
    // fixture script compresses well.
    EXPECT_LT(script->compressed_size, script->size / 4);
    auto assets = table.assets();
    // Strictly increasing paths mean the entries are sorted and no path appears twice.
    for (std::size_t i = 1; i < assets.size(); ++i) {
        EXPECT_LT(assets[i - 1].path, assets[i].path);
    }
}

// Lookup is exact and case-sensitive: no leading slash is added, no directory index is tried, and
// an empty path finds nothing.
TEST(AssetTable, FindsOnlyExactPaths) {
    const auto& table = shell::fixture_assets();
    EXPECT_NE(table.find("/index.html"), nullptr);
    EXPECT_EQ(table.find("index.html"), nullptr);
    EXPECT_EQ(table.find("/INDEX.HTML"), nullptr);
    EXPECT_EQ(table.find("/docs"), nullptr);
    EXPECT_EQ(table.find(""), nullptr);
}

// read must refuse both a stream cut short and an entry whose recorded size disagrees with the
// decompressed length by a single byte.
TEST(AssetTable, RefusesADamagedStream) {
    const auto& table = shell::fixture_assets();
    const shell::Asset* script = table.find("/assets/app.js");
    ASSERT_NE(script, nullptr);
    shell::Asset truncated = *script;
    truncated.compressed_size /= 2;
    EXPECT_FALSE(table.read(truncated).has_value());
    shell::Asset wrong_size = *script;
    wrong_size.size += 1;
    EXPECT_FALSE(table.read(wrong_size).has_value());
}
