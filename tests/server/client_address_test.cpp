// Address blocks and whose address a request carries behind a proxy.
#include <gtest/gtest.h>

#include "client_address.h"

using namespace level_server;

namespace {

// The three tests build on each other: parse_cidr reads a block, TrustedProxies matches addresses
// against blocks, and client() uses those matches to pick the address a request is charged to.
TEST(Cidr, ParsesBlocksAndRefusesNonsense) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"10.0.0.0/8", true},   {"127.0.0.1", true},   {"0.0.0.0/0", true},     {"::1", true},
                 {"fd00::/8", true},     {"::/0", true},        {"10.0.0.0/33", false},  {"10.1.0.0/8", false},
                 {"10.0.0.0/", false},   {"10.0.0/8", false},   {"fd00::/129", false},   {"nonsense", false},
                 {"", false},            {"10.0.0.0/8x", false}, {"10.0.0.0/-1", false}, {"::ffff:10.0.0.0/104", true}};
    for (const auto& c : cases) EXPECT_EQ(parse_cidr(c.text).has_value(), c.ok) << c.text;
}

TEST(Cidr, MatchesAddressesOfEitherFamily) {
    const struct {
        const char* block;
        const char* address;
        bool inside;
    } cases[] = {
        {"10.0.0.0/8", "10.200.3.4", true},          {"10.0.0.0/8", "11.0.0.1", false},
        {"10.0.0.0/8", "::ffff:10.1.2.3", true},     {"192.168.1.7", "192.168.1.7", true},
        {"192.168.1.7", "192.168.1.8", false},       {"172.16.0.0/12", "172.31.255.255", true},
        {"172.16.0.0/12", "172.32.0.0", false},      {"2001:db8::/32", "2001:db8:ffff::1", true},
        {"2001:db8::/32", "2001:db9::1", false},     {"::1", "::1", true},
        {"::1", "127.0.0.1", false},                 {"0.0.0.0/0", "8.8.8.8", true},
        {"0.0.0.0/0", "2001:db8::1", false},         {"10.0.0.0/8", "garbage", false},
    };
    for (const auto& c : cases) {
        // The dereference needs a block that parses, so a refused one must not be added to this
        // table.
        TrustedProxies t({*parse_cidr(c.block)});
        EXPECT_EQ(t.trusts(c.address), c.inside) << c.block << " " << c.address;
    }
}

TEST(TrustedProxies, BelieveTheForwardedAddressOnlyFromATrustedPeer) {
    TrustedProxies t({*parse_cidr("127.0.0.1/32"), *parse_cidr("10.0.0.0/8")});
    const struct {
        const char* peer;
        const char* forwarded;
        const char* client;
    } cases[] = {
        {"127.0.0.1", "203.0.113.5", "203.0.113.5"},                 // the proxy tells
        {"127.0.0.2", "203.0.113.5", "127.0.0.2"},                   // anyone else: forged, ignored
        {"198.51.100.1", "10.0.0.1", "198.51.100.1"},                // posing as a proxy changes nothing
        {"127.0.0.1", "", "127.0.0.1"},                              // no header
        {"127.0.0.1", "1.1.1.1, 203.0.113.9", "203.0.113.9"},        // the client's own entry is never believed
        {"127.0.0.1", "203.0.113.9, 10.1.1.1", "203.0.113.9"},       // two proxies in a row
        {"127.0.0.1", "10.2.2.2, 10.1.1.1", "10.2.2.2"},             // every hop trusted: the farthest
        {"127.0.0.1", "203.0.113.9,garbage", "127.0.0.1"},           // a broken chain: only the peer is known
        {"127.0.0.1", " 2001:db8::5 ", "2001:db8::5"},
        {"127.0.0.1", "[2001:db8::5]:4711", "2001:db8::5"},
        {"127.0.0.1", "203.0.113.5:4711", "203.0.113.5"},
        {"::ffff:127.0.0.1", "203.0.113.5", "203.0.113.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(t.client(c.peer, c.forwarded), c.client) << c.peer << " / " << c.forwarded;
    EXPECT_EQ(TrustedProxies().client("127.0.0.1", "203.0.113.5"), "127.0.0.1") << "no proxy trusted: the header is never read";
}

}  // namespace
