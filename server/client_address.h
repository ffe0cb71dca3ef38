// Whose request it is: the socket's peer, or, behind a trusted proxy, the address the proxy forwards.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace level_server {

/// An address block, IPv4 or IPv6. IPv4 is held as an IPv4-mapped IPv6 address, so that a peer that
/// arrives as ::ffff:10.0.0.1 on a dual-stack socket matches 10.0.0.0/8.
struct Cidr {
    std::array<std::uint8_t, 16> address{};
    int bits = 128;  ///< of the IPv6 form
    bool contains(const std::array<std::uint8_t, 16>& a) const;
};

/// "10.0.0.0/8", "192.168.1.7" (a single address), "::1/128", "fd00::/8". Nothing when malformed or
/// when bits are set past the prefix.
std::optional<Cidr> parse_cidr(std::string_view text);

/// An IPv4 or IPv6 address as IPv6 (IPv4-mapped for IPv4). Nothing when it is not an address.
std::optional<std::array<std::uint8_t, 16>> parse_address(std::string_view text);

/// The proxies whose X-Forwarded-For is believed.
class TrustedProxies {
public:
    TrustedProxies() = default;
    explicit TrustedProxies(std::vector<Cidr> blocks) : blocks_(std::move(blocks)) {}

    bool empty() const { return blocks_.empty(); }
    bool trusts(std::string_view address) const;

    /// The client's address for a request from `peer` that carried `forwarded_for` (every
    /// X-Forwarded-For header, joined with commas; empty when there was none). From anyone but a
    /// trusted proxy, the peer. From a trusted proxy, the header is read from its right end, where
    /// each proxy appends the address it saw: the first entry that is not itself a trusted proxy is
    /// the client. Entries further left were written by the client and are never believed. When every
    /// entry is a trusted proxy, the leftmost; where an entry is not an address, the last hop before it.
    std::string client(std::string_view peer, std::string_view forwarded_for) const;

private:
    std::vector<Cidr> blocks_;
};

}  // namespace level_server
