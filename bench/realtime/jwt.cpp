// HS256 signing with OpenSSL's HMAC and base64url without padding.
#include "jwt.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>

namespace bench {

namespace {

std::string base64url(const std::string& bytes) {
    // Four output characters per started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends. A 32-byte MAC gives 4*11+1 = 45 bytes and n = 44.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    out.resize(n);
    // Stripping padding and mapping '+' and '/' to '-' and '_' turns standard base64 into the
    // base64url form a JWT needs.
    while (!out.empty() && out.back() == '=') {
        out.pop_back();
    }
    for (char& c : out) {
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    return out;
}

}  // namespace

std::string sign_hs256(const nlohmann::json& claims, const std::string& secret) {
    // The header is a fixed string. The HMAC-SHA256 over "header.payload" with `secret` is 32
    // bytes and becomes the third segment.
    std::string signing_input =
        base64url(R"({"alg":"HS256","typ":"JWT"})") + "." + base64url(claims.dump());
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int mac_size = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(signing_input.data()), signing_input.size(), mac,
         &mac_size);
    return signing_input + "." + base64url(std::string(reinterpret_cast<char*>(mac), mac_size));
}

std::string token_for(const std::string& role, const std::string& sub, const std::string& secret,
                      long seconds) {
    const long now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    nlohmann::json claims = {{"role", role}, {"iat", now}, {"exp", now + seconds}};
    // Anonymous tokens carry only role, iat and exp. User tokens also carry `sub` and the
    // "authenticated" audience.
    if (!sub.empty()) {
        claims["sub"] = sub;
        claims["aud"] = "authenticated";
    }
    return sign_hs256(claims, secret);
}

}  // namespace bench
