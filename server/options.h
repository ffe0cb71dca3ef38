// The command line of korbo-levels.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "client_address.h"
#include "rate_limit.h"

namespace level_server {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8088;
    std::string db;
    int threads = 128;
    RateLimit upload_limit{6, 10};
    RateLimit rating_limit{60, 30};
    RateLimit play_limit{30, 60};
    int play_window_seconds = 3600;
    int play_window_clients = 1000000;
    int connections_per_client = 64;
    int db_timeout_seconds = 3;
    int limit_clients = 100000;
    int timeout_seconds = 5;
    int keep_alive_seconds = 5;
    int header_timeout_seconds = 5;
    int io_threads = 0;  ///< 0: one per processor, at most 8
    int max_connections = 10000;
    int text_cache_mb = 64;
    int draw_threads = 2;       ///< workers that draw the web page's pictures
    int picture_cache_mb = 64;  ///< the pictures kept in memory
    int check_threads = 1;      ///< workers that play the levels' checks; 0 runs none
    std::string log = "-";  ///< "-" is standard error, "off" discards
    int db_connections = 8;  ///< PostgreSQL: pooled connections for reads
    std::vector<Cidr> trusted_proxies;
    bool help = false;
};

/// The options, or the message that explains what is wrong with them.
std::variant<Options, std::string> parse_options(const std::vector<std::string>& args);

/// The text of --help.
extern const char* const usage_text;

}  // namespace level_server
