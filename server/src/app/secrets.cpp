// Random secrets from libsodium, stored readable by the owner only.
#include "app/secrets.hpp"

#include <sodium.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace app {

namespace {

/// The stored value when it has `length` characters, else `make()` stored in its place.
template <class Make>
std::string load_or_create(const std::filesystem::path& data_dir, const std::string& name,
                           std::size_t length, Make make) {
    const auto path = data_dir / name;
    // A missing or unreadable file falls through to generating a new value; only the first line is
    // read, without its newline.
    if (std::ifstream in{path}; in) {
        std::string value;
        std::getline(in, value);
        // A stored value of any other length is replaced, so changing the requested size
        // regenerates the secret on the next start.
        if (value.size() == length) {
            return value;
        }
    }
    // sodium_init may be called many times; it must succeed before any randombytes call below.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium failed to initialise");
    }
    std::string value = make();
    std::filesystem::create_directories(data_dir);
    {
        // The inner scope closes the stream, flushing the value before the file's mode is changed
        // to owner-only.
        std::ofstream out(path, std::ios::trunc);
        out << value << '\n';
        if (!out) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }
    ::chmod(path.c_str(), 0600);
    return value;
}

}  // namespace

std::string load_or_create_secret(const std::filesystem::path& data_dir, const std::string& name,
                                  std::size_t bytes) {
    // Hex doubles the length: 32 random bytes become 64 characters, the length a stored value
    // needs to be reused.
    return load_or_create(data_dir, name, 2 * bytes, [bytes] {
        std::vector<unsigned char> raw(bytes);
        randombytes_buf(raw.data(), raw.size());
        // sodium_bin2hex writes a terminating NUL, so the buffer has one spare byte that pop_back
        // removes.
        std::string hex(2 * bytes + 1, '\0');
        sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
        hex.pop_back();
        return hex;
    });
}

std::string load_or_create_digits(const std::filesystem::path& data_dir, const std::string& name,
                                  std::size_t length) {
    return load_or_create(data_dir, name, length, [length] {
        std::string digits;
        for (std::size_t i = 0; i < length; ++i) {
            // randombytes_uniform(10) yields 0 to 9 without modulo bias; adding it to '0' makes
            // the digit.
            digits.push_back(static_cast<char>('0' + randombytes_uniform(10)));
        }
        return digits;
    });
}

}  // namespace app
