// A read position over grammar text, shared by the select, filter and order parsers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rest::parse {

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool done() const { return pos_ >= text_.size(); }
    std::size_t position() const { return pos_; }
    char peek() const { return done() ? '\0' : text_[pos_]; }
    std::string_view rest() const { return text_.substr(pos_); }

    /// Consumes and returns one character (`\0` at the end).
    char next() { return done() ? '\0' : text_[pos_++]; }

    /// Consumes `token` when the text continues with it.
    bool take(std::string_view token) {
        if (text_.substr(pos_).starts_with(token)) {
            pos_ += token.size();
            return true;
        }
        return false;
    }

    /// A bare name ([A-Za-z0-9_$-] and non-ASCII) or a double-quoted one; nullopt when neither.
    std::optional<std::string> name() {
        if (peek() == '"') {
            return quoted();
        }
        const std::size_t start = pos_;
        while (!done() && is_name_char(text_[pos_])) {
            ++pos_;
        }
        if (pos_ == start) {
            return std::nullopt;
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    /// A double-quoted string where a backslash takes the next character literally.
    std::optional<std::string> quoted() {
        if (!take("\"")) {
            return std::nullopt;
        }
        std::string out;
        while (!done()) {
            const char c = text_[pos_++];
            if (c == '"') {
                return out;
            }
            if (c == '\\' && !done()) {
                out.push_back(text_[pos_++]);
            } else {
                out.push_back(c);
            }
        }
        return std::nullopt;
    }

    static bool is_name_char(char c) {
        const auto u = static_cast<unsigned char>(c);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '$' || c == '-' || u >= 0x80;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace rest::parse
