// Upload bodies: browsers' multipart form data and raw bodies with headers.
#include "storage/upload_body.hpp"

#include <gtest/gtest.h>

namespace {

// Wraps a body in a request whose boundary is XyZ.
http::Request multipart(std::string body) {
    http::Request request;
    request.headers.emplace_back("content-type", "multipart/form-data; boundary=XyZ");
    request.body = std::move(body);
    return request;
}

TEST(ReadUploadBody, TakesTheFilePartAndItsCacheControl) {
    // The cacheControl field's 3600 becomes "max-age=3600"; "--XyZ-not-the-end" is not followed by
    // CRLF or "--", so it stays inside the file data, and only the CRLF before the closing
    // delimiter is trimmed.
    auto request = multipart(
        "--XyZ\r\nContent-Disposition: form-data; name=\"cacheControl\"\r\n\r\n3600\r\n"
        "--XyZ\r\nContent-Disposition: form-data; name=\"\"; filename=\"blob\"\r\n"
        "Content-Type: image/png\r\n\r\n\x89PNG\r\n--XyZ-not-the-end\r\n--XyZ--\r\n");
    auto body = storage::read_upload_body(request);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->content_type, "image/png");
    EXPECT_EQ(body->cache_control, "max-age=3600");
    EXPECT_EQ(body->data, "\x89PNG\r\n--XyZ-not-the-end");
}

TEST(ReadUploadBody, RefusesTruncatedOrFilelessMultipart) {
    // In order: a file part never closed by a delimiter, a form with no file part, and a body
    // without the boundary.
    for (std::string body : {"--XyZ\r\nContent-Disposition: form-data; name=\"\"; filename=\"b\"\r\n"
                             "\r\nabc",
                             "--XyZ\r\nContent-Disposition: form-data; name=\"cacheControl\"\r\n"
                             "\r\n3600\r\n--XyZ--\r\n",
                             "no boundary here"}) {
        auto parsed = storage::read_upload_body(multipart(body));
        ASSERT_FALSE(parsed) << body;
        EXPECT_EQ(parsed.error().errc, core::Errc::bad_request);
    }
}

// Without multipart, the content-type and cache-control headers pass through unchanged and the
// whole body is the data.
TEST(ReadUploadBody, TakesARawBodyWithItsHeaders) {
    http::Request request;
    request.headers = {{"content-type", "application/pdf"}, {"cache-control", "max-age=60"}};
    request.body = "%PDF";
    auto body = storage::read_upload_body(request);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->content_type, "application/pdf");
    EXPECT_EQ(body->cache_control, "max-age=60");
    EXPECT_EQ(body->data, "%PDF");
}

}  // namespace
