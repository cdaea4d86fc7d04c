// Multipart parsing covers what browsers' FormData sends: CRLF lines, one boundary, no nesting.
#include "storage/upload_body.hpp"

#include <algorithm>
#include <cctype>

namespace storage {

namespace {

constexpr std::string_view default_content_type = "application/octet-stream";

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

core::Error malformed() {
    return core::make_error(core::Errc::bad_request, "InvalidRequest",
                            "The multipart body is malformed");
}

/// Normalises "3600" to "max-age=3600"; keeps other forms as given.
std::string cache_control_value(std::string_view value) {
    value = trim(value);
    if (!value.empty() && std::all_of(value.begin(), value.end(),
                                      [](char c) { return c >= '0' && c <= '9'; })) {
        return "max-age=" + std::string(value);
    }
    return std::string(value);
}

struct Part {
    std::string name;
    bool is_file = false;
    std::string content_type;
    std::string_view data;
};

/// Splits one part into its headers and data.
core::Result<Part> read_part(std::string_view raw) {
    std::size_t end = raw.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        return malformed();
    }
    Part part;
    part.data = raw.substr(end + 4);
    std::string_view headers = raw.substr(0, end);
    while (!headers.empty()) {
        std::size_t eol = headers.find("\r\n");
        std::string_view line = headers.substr(0, eol);
        headers = eol == std::string_view::npos ? std::string_view{} : headers.substr(eol + 2);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        std::string key = lower(trim(line.substr(0, colon)));
        std::string_view value = trim(line.substr(colon + 1));
        if (key == "content-type") {
            part.content_type = std::string(value);
        } else if (key == "content-disposition") {
            part.is_file = value.find("filename=") != std::string_view::npos;
            std::size_t at = value.find("name=\"");
            while (at != std::string_view::npos && at > 0 && value[at - 1] != ' ' &&
                   value[at - 1] != ';') {
                at = value.find("name=\"", at + 1);
            }
            if (at != std::string_view::npos) {
                std::size_t close = value.find('"', at + 6);
                part.name = std::string(value.substr(at + 6, close - (at + 6)));
            }
        }
    }
    return part;
}

/// The next delimiter line: the boundary followed by CRLF or by the closing "--".
std::size_t next_delimiter(std::string_view body, const std::string& delimiter, std::size_t from) {
    for (std::size_t at = body.find(delimiter, from); at != std::string_view::npos;
         at = body.find(delimiter, at + 1)) {
        std::string_view after = body.substr(at + delimiter.size(), 2);
        if (after == "\r\n" || after == "--") {
            return at;
        }
    }
    return std::string_view::npos;
}

core::Result<UploadBody> read_multipart(std::string_view body, const std::string& boundary) {
    const std::string delimiter = "--" + boundary;
    std::size_t at = body.find(delimiter);
    if (at == std::string_view::npos) {
        return malformed();
    }
    UploadBody upload;
    bool have_file = false;
    at += delimiter.size();
    while (body.substr(at, 2) == "\r\n") {
        std::size_t next = next_delimiter(body, "\r\n" + delimiter, at + 2);
        if (next == std::string_view::npos) {
            return malformed();
        }
        auto part = read_part(body.substr(at + 2, next - (at + 2)));
        if (!part) {
            return part.error();
        }
        if (part->is_file && !have_file) {
            have_file = true;
            upload.data = part->data;
            upload.content_type =
                part->content_type.empty() ? std::string(default_content_type) : part->content_type;
        } else if (part->name == "cacheControl") {
            upload.cache_control = cache_control_value(part->data);
        }
        at = next + 2 + delimiter.size();
    }
    if (!have_file || body.substr(at, 2) != "--") {
        return malformed();
    }
    return upload;
}

}  // namespace

std::string multipart_boundary(std::string_view content_type) {
    std::string type = lower(content_type);
    if (!type.starts_with("multipart/form-data")) {
        return {};
    }
    std::size_t at = type.find("boundary=");
    if (at == std::string::npos) {
        return {};
    }
    std::string_view value = content_type.substr(at + 9);
    value = value.substr(0, value.find(';'));
    value = trim(value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

core::Result<UploadBody> read_upload_body(const http::Request& request) {
    std::string content_type(request.header("content-type").value_or(""));
    std::string boundary = multipart_boundary(content_type);
    if (!boundary.empty()) {
        return read_multipart(request.body, boundary);
    }
    if (lower(content_type).starts_with("multipart/form-data")) {
        return malformed();
    }
    UploadBody upload;
    upload.data = request.body;
    upload.content_type = content_type.empty() ? std::string(default_content_type) : content_type;
    upload.cache_control = cache_control_value(request.header("cache-control").value_or(""));
    return upload;
}

}  // namespace storage
