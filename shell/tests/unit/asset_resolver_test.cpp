// The scheme's path resolution against the embedded fixture table: hits, the fallback chain,
// path attacks and content types.
#include "asset_resolver.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fixture_table.hpp"

namespace {

// Each case holds a request, the path expected to be served, and the candidates expected to miss
// first, in the order they are tried.
struct Case {
    std::string request;
    std::string served;
    std::vector<std::string> misses;
};

// Names each case by its request in test listings and failure messages.
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.request << '"'; }

class ResolveCase : public testing::TestWithParam<Case> {};

TEST_P(ResolveCase, ServesTheExpectedFileAfterTheExpectedMisses) {
    const Case& c = GetParam();
    shell::Resolution r = shell::resolve(shell::fixture_assets(), c.request);
    ASSERT_NE(r.asset, nullptr);
    EXPECT_EQ(r.asset->path, c.served);
    EXPECT_EQ(r.misses, c.misses);
}

// The cases fix the fallback chain: exact path, then ".html" appended, then "/index.html" beneath
// it, then the root "/index.html". Both "/" and "" go straight to the index, a trailing slash
// behaves like none, and valid percent escapes are decoded before lookup, so "%61pp.js" finds
// "app.js".
INSTANTIATE_TEST_SUITE_P(
    FallbackChain, ResolveCase,
    testing::Values(Case{"/assets/app.js", "/assets/app.js", {}}, Case{"/", "/index.html", {}},
                    Case{"", "/index.html", {}}, Case{"/about", "/about.html", {"/about"}},
                    Case{"/docs", "/docs/index.html", {"/docs", "/docs.html"}},
                    Case{"/docs/", "/docs/index.html", {"/docs", "/docs.html"}},
                    Case{"/admin/staff",
                         "/index.html",
                         {"/admin/staff", "/admin/staff.html", "/admin/staff/index.html"}},
                    Case{"/notes/read%20me.txt", "/notes/read me.txt", {}},
                    Case{"/assets/%61pp.js", "/assets/app.js", {}}));

// Dot segments, whether literal or percent-encoded and including encoded slashes, are resolved
// after decoding and clamp at the root. So "/../../etc/passwd" only looks up "/etc/passwd" inside
// the table. An encoded NUL, "%zz" or a lone "%2" stays raw as the single miss, followed directly
// by the root index without the ".html" or "/index.html" candidates.
INSTANTIATE_TEST_SUITE_P(
    PathAttacks, ResolveCase,
    testing::Values(Case{"/../../etc/passwd",
                         "/index.html",
                         {"/etc/passwd", "/etc/passwd.html", "/etc/passwd/index.html"}},
                    Case{"/%2e%2e/%2E%2E/etc/passwd",
                         "/index.html",
                         {"/etc/passwd", "/etc/passwd.html", "/etc/passwd/index.html"}},
                    Case{"/assets/../../about.html", "/about.html", {}},
                    Case{"/assets/%2e%2e%2fabout.html", "/about.html", {}},
                    Case{"/..%2f..%2f..%2findex.html", "/index.html", {}},
                    Case{"/./docs/./index.html", "/docs/index.html", {}},
                    Case{"//docs//index.html", "/docs/index.html", {}},
                    Case{"/about.html%00.png", "/index.html", {"/about.html%00.png"}},
                    Case{"/bad%zzescape", "/index.html", {"/bad%zzescape"}},
                    Case{"/trailing%2", "/index.html", {"/trailing%2"}}));

// However many ".." segments appear, literal or encoded in either case, normalisation ends at "/"
// and never goes above it.
TEST(NormalisePath, NeverClimbsAboveTheRoot) {
    for (const char* raw : {"/..", "/../..", "/%2e%2e", "..", "/a/../../..", "/%2E%2e/"}) {
        EXPECT_EQ(shell::normalise_path(raw), "/") << raw;
    }
}

// Without a root index, the chain ends with "/index.html" as its last miss and resolve returns a
// null asset, while lookups that hit earlier, such as "/about" reaching "/about.html", still
// succeed.
TEST(Resolve, ReportsNothingToServeWhenTheIndexIsMissing) {
    const auto& fixture = shell::fixture_assets();
    std::vector<shell::Asset> without_index;
    for (const auto& asset : fixture.assets()) {
        if (asset.path != "/index.html") {
            without_index.push_back(asset);
        }
    }
    // The table only reads offsets, so a copy of the entries over no blob is enough here.
    shell::AssetTable table(nullptr, without_index);
    shell::Resolution r = shell::resolve(table, "/missing");
    EXPECT_EQ(r.asset, nullptr);
    EXPECT_EQ(r.misses.back(), "/index.html");
    EXPECT_NE(shell::resolve(table, "/about").asset, nullptr);
}

// The extension matches case-insensitively ("PHOTO.JPG" is image/jpeg). A path with no known
// extension, including one whose only dot is in a directory name, gets application/octet-stream.
TEST(ContentType, FollowsTheExtension) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/index.html", "text/html"},
        {"/assets/index-3f2a.js", "text/javascript"},
        {"/assets/index-3f2a.css", "text/css"},
        {"/manifest.json", "application/json"},
        {"/assets/images/kavinora-logo.png", "image/png"},
        {"/assets/images/PHOTO.JPG", "image/jpeg"},
        {"/assets/video/kavinora-logo-loading.webm", "video/webm"},
        {"/assets/inter-latin-400.woff2", "font/woff2"},
        {"/icon.svg", "image/svg+xml"},
        {"/_redirects", "application/octet-stream"},
        {"/v1.2/readme", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases) {
        EXPECT_EQ(shell::content_type_for(path), type) << path;
    }
}

}  // namespace
