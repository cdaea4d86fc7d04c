// Random secrets from libsodium, stored readable by the owner only.
#include "app/secrets.hpp"

#include <sodium.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace app {

std::string load_or_create_secret(const std::filesystem::path& data_dir, const std::string& name,
                                  std::size_t bytes) {
    const auto path = data_dir / name;
    if (std::ifstream in{path}; in) {
        std::string secret;
        std::getline(in, secret);
        if (secret.size() >= 2 * bytes) {
            return secret;
        }
    }
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium failed to initialise");
    }
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    std::string hex(2 * bytes + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    std::filesystem::create_directories(data_dir);
    {
        std::ofstream out(path, std::ios::trunc);
        out << hex << '\n';
        if (!out) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }
    ::chmod(path.c_str(), 0600);
    return hex;
}

}  // namespace app
