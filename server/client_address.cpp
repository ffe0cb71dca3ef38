// Address blocks and the reading of X-Forwarded-For.
#include "client_address.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace level_server {
namespace {

// Decides which address a request came from, and matches addresses against blocks. parse_address()
// brings IPv4 and IPv6 to one 16-byte form, which parse_cidr() stores and Cidr::contains()
// compares, so one comparison serves both families. TrustedProxies::client() walks X-Forwarded-For
// from the right, strips each entry with trim() and strip_port(), and asks trusts() whether to go
// on.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// An entry of X-Forwarded-For may carry a port: "1.2.3.4:80", "[2001:db8::1]:80".
std::string_view strip_port(std::string_view s) {
    // An unclosed bracket gives an empty view, which parse_address() refuses, so client() stops
    // there.
    if (!s.empty() && s.front() == '[') {
        size_t close = s.find(']');
        return close == std::string_view::npos ? std::string_view{} : s.substr(1, close - 1);
    }
    // One colon alone separates a port; two or more mean a bare IPv6 address, which is left whole.
    size_t colon = s.find(':');
    if (colon != std::string_view::npos && s.find(':', colon + 1) == std::string_view::npos) return s.substr(0, colon);
    return s;
}

}  // namespace

std::optional<std::array<std::uint8_t, 16>> parse_address(std::string_view text) {
    // The longest written IPv6 address has 45 characters, so the copy and its terminating zero fit
    // in buf. inet_pton needs that zero, and a string_view does not promise one.
    if (text.empty() || text.size() > 45) return std::nullopt;
    char buf[64];
    std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
    std::array<std::uint8_t, 16> out{};
    in_addr v4{};
    if (inet_pton(AF_INET, buf, &v4) == 1) {
        out[10] = out[11] = 0xff;
        std::memcpy(out.data() + 12, &v4, 4);
        return out;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, buf, &v6) == 1) {
        std::memcpy(out.data(), &v6, 16);
        return out;
    }
    return std::nullopt;
}

bool Cidr::contains(const std::array<std::uint8_t, 16>& a) const {
    int left = bits;
    for (int i = 0; i < 16 && left > 0; ++i, left -= 8) {
        const std::uint8_t mask = left >= 8 ? 0xff : static_cast<std::uint8_t>(0xff << (8 - left));
        if ((a[i] & mask) != (address[i] & mask)) return false;
    }
    return true;
}

std::optional<Cidr> parse_cidr(std::string_view text) {
    const size_t slash = text.find('/');
    auto address = parse_address(text.substr(0, slash));
    if (!address) return std::nullopt;
    const bool v4 = text.substr(0, slash).find(':') == std::string_view::npos;
    int bits = v4 ? 32 : 128;
    if (slash != std::string_view::npos) {
        std::string_view b = text.substr(slash + 1);
        auto r = std::from_chars(b.data(), b.data() + b.size(), bits);
        if (b.empty() || r.ec != std::errc() || r.ptr != b.data() + b.size() || bits < 0 || bits > (v4 ? 32 : 128))
            return std::nullopt;
    }
    Cidr c;
    c.address = *address;
    // The 96 bits ahead of an IPv4 address are the fixed mapped prefix, so /8 becomes 104.
    c.bits = v4 ? bits + 96 : bits;
    // "10.1.0.0/8" is most likely a typing error: refuse bits past the prefix rather than guess.
    Cidr check = c;
    for (int i = 0; i < 16; ++i) {
        const int from = i * 8;
        std::uint8_t keep = c.bits >= from + 8 ? 0xff : c.bits <= from ? 0 : static_cast<std::uint8_t>(0xff << (8 - (c.bits - from)));
        check.address[i] = static_cast<std::uint8_t>(c.address[i] & keep);
    }
    if (check.address != c.address) return std::nullopt;
    return c;
}

bool TrustedProxies::trusts(std::string_view address) const {
    auto a = parse_address(address);
    if (!a) return false;
    for (const Cidr& c : blocks_)
        if (c.contains(*a)) return true;
    return false;
}

std::string TrustedProxies::client(std::string_view peer, std::string_view forwarded_for) const {
    if (blocks_.empty() || forwarded_for.empty() || !trusts(peer)) return std::string(peer);
    std::string_view rest = forwarded_for;
    std::string_view last = peer;  // the farthest hop known so far
    while (!rest.empty()) {
        // With a trusted Q, "a, b, Q" passes Q, returns b and leaves a unread. rest loses one
        // entry each round, so the loop ends.
        const size_t comma = rest.rfind(',');
        std::string_view entry = trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(0, comma);
        std::string_view address = strip_port(entry);
        if (!parse_address(address)) break;  // the chain is broken here: believe nothing further left
        if (!trusts(address)) return std::string(address);
        last = address;
    }
    return std::string(last);
}

}  // namespace level_server
