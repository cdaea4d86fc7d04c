// Object names and byte ranges: what may reach the disk, and which part of a file is served.
#include "storage/object_path.hpp"

#include <gtest/gtest.h>

#include "storage/byte_range.hpp"

namespace {

// The first slash splits off the bucket; later slashes stay in the name, and %20 and %2B decode to
// a space and "+".
TEST(ParseObjectRef, DecodesBucketAndNestedName) {
    auto ref = storage::parse_object_ref("clinic-assets/staff-photos/a%20b%2Bc.png");
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->bucket, "clinic-assets");
    EXPECT_EQ(ref->name, "staff-photos/a b+c.png");
}

TEST(ParseObjectRef, RefusesNamesThatCouldLeaveTheBucket) {
    // One byte over the length limit.
    const std::string long_name(storage::max_object_name_bytes + 1, 'x');
    // Covers dot segments written plainly or encoded, encoded slashes, empty segments and a
    // trailing slash, NUL, LF, DEL and backslash bytes, bad or short escapes, a missing name, a
    // bucket starting with a dot and an encoded slash in the bucket.
    for (const std::string& path : std::vector<std::string>{"b/..", "b/../x", "b/a/%2E%2E/%2E%2E/x", "b/..%2Fx", "b/%2Fetc%2Fx",
                             "b//x", "b/x/", "b/./x", "b/a%00b", "b/a%0Ab", "b/a%7Fb", "b/a%5Cb",
                             "b/%ff", "b/%zz", "b/%4", "b/" + long_name, "b", "../x", ".b/x",
                             "b%2Fc/x"}) {
        auto ref = storage::parse_object_ref(path);
        ASSERT_FALSE(ref) << path;
        // Every refusal must be bad_request, not some other error kind.
        EXPECT_EQ(ref.error().errc, core::Errc::bad_request) << path;
    }
}

TEST(ParseByteRange, ServesTheRequestedBytesOrTheWholeObject) {
    struct Case {
        std::optional<std::string_view> header;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> range;
    };
    // The object is 10 bytes, so the last index is 9: "bytes=-3" gives 7-9, while "-30" and
    // "8-100" are clamped to the end; a reversed range, several ranges or another unit fall back
    // to the whole object.
    for (const auto& c : std::vector<Case>{{std::nullopt, std::nullopt},
                                           {"bytes=2-4", {{2, 4}}},
                                           {"bytes=5-", {{5, 9}}},
                                           {"bytes=-3", {{7, 9}}},
                                           {"bytes=-30", {{0, 9}}},
                                           {"bytes=8-100", {{8, 9}}},
                                           {"bytes=4-2", std::nullopt},
                                           {"bytes=1-2,4-5", std::nullopt},
                                           {"items=1-2", std::nullopt}}) {
        // The outer result fails only for an unsatisfiable range; an absent inner value means
        // "serve the whole object".
        auto parsed = storage::parse_byte_range(c.header, 10);
        ASSERT_TRUE(parsed) << c.header.value_or("none");
        ASSERT_EQ(parsed->has_value(), c.range.has_value()) << c.header.value_or("none");
        if (c.range) {
            EXPECT_EQ((*parsed)->first, c.range->first);
            EXPECT_EQ((*parsed)->last, c.range->second);
        }
    }
    // A start of 10 equals the size, and "-0" asks for no bytes, so each is 416 rather than the
    // whole object.
    for (std::string_view past : {"bytes=10-", "bytes=10-12", "bytes=-0"}) {
        auto parsed = storage::parse_byte_range(past, 10);
        ASSERT_FALSE(parsed) << past;
        EXPECT_EQ(parsed.error().errc, core::Errc::range_not_satisfiable);
    }
}

}  // namespace
