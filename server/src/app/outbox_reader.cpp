// Address checks use Asio's parser, so IPv4-mapped IPv6 peers count as what they map to.
#include "app/outbox_reader.hpp"

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <charconv>
#include <string>

#include "providers/local_outbox.hpp"
#include "rest/parse/query_string.hpp"

namespace app {

bool is_loopback_request(const http::Request& request) {
    // Only the presence of a proxy header matters; its value is never read, so even an empty
    // header makes the request non-local.
    for (std::string_view proxy_header : {"forwarded", "x-forwarded-for", "x-real-ip"}) {
        if (request.header(proxy_header)) {
            return false;
        }
    }
    boost::system::error_code ec;
    // A peer address that does not parse is treated as not local.
    auto address = boost::asio::ip::make_address(request.remote_address, ec);
    if (ec) {
        return false;
    }
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6())
            .is_loopback();
    }
    return address.is_loopback();
}

std::size_t requested_limit(std::string_view query) {
    constexpr std::size_t fallback = 50;
    const std::string text = rest::parse::query_value(query, "limit");
    std::size_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Example: "limit=abc", "limit=10x", "limit=-5" and "limit=0" all give 50; a very large number
    // is cut to max_outbox_read.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value == 0) {
        return fallback;
    }
    return std::min(value, providers::max_outbox_read);
}

}  // namespace app
