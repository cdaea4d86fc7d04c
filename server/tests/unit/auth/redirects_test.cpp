// Redirect targets after an e-mail link: only exact allowed origins pass.
#include "auth/redirects.hpp"

#include <gtest/gtest.h>

namespace {

// Every refused request makes choose_redirect return this string unchanged, so each false case
// below expects `site` rather than an empty result.
const std::string site = "https://app.kavinora.example";
// Allowed origins are compared as whole origins, including the port: port 5174 is refused because
// only 5173 is listed.
const std::vector<std::string> allowed{"http://localhost:5173", "kavinora://app"};

struct Case {
    const char* requested;
    bool honoured;
};

// The refused cases are lookalikes of the site: http instead of https, the site name as a prefix
// of a longer host, as userinfo before `@`, behind a backslash, inside a query, a scheme-relative
// path, a bare path, a `javascript:` target, an embedded space and an empty string. The upper-case
// host passes, so host comparison ignores case.
TEST(Redirects, HonoursOnlyTheSiteAndAllowedOrigins) {
    const Case cases[] = {
        {"https://app.kavinora.example/login", true},
        {"https://APP.kavinora.example/login?x=1", true},
        {"http://localhost:5173/login", true},
        {"kavinora://app/login", true},
        {"http://localhost:5174/login", false},
        {"http://app.kavinora.example/login", false},
        {"https://app.kavinora.example.evil.example/login", false},
        {"https://evil.example/?https://app.kavinora.example", false},
        {"https://app.kavinora.example@evil.example/login", false},
        {"https://evil.example\\@app.kavinora.example/", false},
        {"//evil.example/login", false},
        {"/login", false},
        {"javascript:alert(1)", false},
        {"https://app.kavinora.example /login", false},
        {"", false},
    };
    for (const auto& c : cases) {
        auto chosen = auth::choose_redirect(c.requested, site, allowed);
        // An honoured target comes back verbatim, with its path, query and original upper-case
        // host, not the normalised origin.
        EXPECT_EQ(chosen, c.honoured ? std::string(c.requested) : site) << c.requested;
    }
}

TEST(Redirects, OriginIsSchemeHostAndPortLowerCased) {
    // origin_of lowercases scheme and host, keeps the port, and drops path, query and fragment.
    EXPECT_EQ(auth::origin_of("HTTP://LocalHost:5173/a/b?c#d"), "http://localhost:5173");
    EXPECT_EQ(auth::origin_of("https://x.example"), "https://x.example");
    // An empty host and a missing scheme both yield no origin.
    EXPECT_FALSE(auth::origin_of("https://:443/"));
    EXPECT_FALSE(auth::origin_of("no-scheme.example/login"));
}

TEST(Redirects, UrlEncodeKeepsOnlyUnreservedCharacters) {
    // Only letters, digits and `~ _ - .` survive; everything else becomes `%XX` with upper-case
    // hex, and a space becomes `%20`, not `+`.
    EXPECT_EQ(auth::url_encode("http://a.b/c?d=e&f=g h~_-."),
              "http%3A%2F%2Fa.b%2Fc%3Fd%3De%26f%3Dg%20h~_-.");
    // Non-ASCII text is escaped one UTF-8 byte at a time, so the two-byte `é` yields two escapes.
    EXPECT_EQ(auth::url_encode("é#"), "%C3%A9%23");
}

}  // namespace
