// Behind a trusted proxy the per-address limits and the log take the client from X-Forwarded-For;
// from any other peer the header changes nothing. Over real loopback connections: the trusted proxy
// is 127.0.0.1, a client connecting from 127.0.0.2 is anyone else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "http_server.h"
#include "level_service.h"
#include "request_log.h"
#include "server_fixtures.h"
#include "storage_sqlite.h"

using namespace level_server;
using server_test::capital_os;
using server_test::post_from;
using server_test::Sent;
using server_test::TempDir;

namespace {

class BehindAProxy : public testing::Test {
protected:
    void SetUp() override {
        storage_ = std::make_unique<SqliteStorage>(dir_.file("levels.db"));
        // One upload and one rating per address, then a refusal.
        service_ = std::make_unique<LevelService>(*storage_, ServiceOptions{RateLimit{1, 1}, RateLimit{1, 1}, 100, {}, 0});
        log_fd_ = ::open(log_path_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        log_ = std::make_unique<RequestLog>(log_fd_);
        http_ = std::make_unique<HttpServer>(*service_, *log_, HttpOptions{"127.0.0.1", 0, 16, 5, 1, 256 * 1024});
        http_->trust_proxies(TrustedProxies({*parse_cidr("127.0.0.1/32")}));
        port_ = http_->bind();
        runner_ = std::thread([this] { http_->run(); });
    }
    void TearDown() override {
        http_->stop();
        runner_.join();
        http_.reset();
        log_.reset();
        ::close(log_fd_);
        service_.reset();
        storage_.reset();
    }

    Sent upload(const char* source, const std::string& forwarded, const std::string& name = "Lvl") {
        return post_from(source, port_, "/korbo_enviar_nivel.php",
                         "nombre=" + name + "&fondo=1&puntuacion=0&jugado=1&datos=" + server_test::level_text(), forwarded);
    }
    Sent rate(const char* source, const std::string& forwarded) {
        return post_from(source, port_, "/korbo_enviar_puntuacion.php", "id=1&puntuacion=4", forwarded);
    }

    TempDir dir_;
    std::string log_path_ = dir_.file("requests.log");
    int port_ = 0;
    std::unique_ptr<SqliteStorage> storage_;
    std::unique_ptr<LevelService> service_;
    int log_fd_ = -1;
    std::unique_ptr<RequestLog> log_;
    std::unique_ptr<HttpServer> http_;
    std::thread runner_;
};

TEST_F(BehindAProxy, EachForwardedClientHasItsOwnLimits) {
    EXPECT_EQ(capital_os(upload("127.0.0.1", "203.0.113.5").body), 1);
    Sent again = upload("127.0.0.1", "203.0.113.5");
    EXPECT_EQ(again.status, 429) << "the same forwarded client is over its limit";
    EXPECT_EQ(capital_os(again.body), 4) << again.body;
    EXPECT_EQ(capital_os(upload("127.0.0.1", "203.0.113.6").body), 1) << "another client behind the proxy is not";
    // A client that prepends its own entry is still known by the address the proxy appended.
    EXPECT_EQ(upload("127.0.0.1", "198.51.100.77, 203.0.113.5").status, 429);
    EXPECT_EQ(rate("127.0.0.1", "203.0.113.5").status, 200);
    EXPECT_EQ(rate("127.0.0.1", "203.0.113.5").status, 429);
    EXPECT_EQ(rate("127.0.0.1", "203.0.113.6").status, 200);
}

TEST_F(BehindAProxy, AForgedHeaderFromAnyoneElseChangesNothing) {
    ASSERT_EQ(capital_os(upload("127.0.0.2", "198.51.100.1").body), 1);
    EXPECT_EQ(upload("127.0.0.2", "198.51.100.2").status, 429) << "a new forged address must not buy a new bucket";
    EXPECT_EQ(upload("127.0.0.2", "").status, 429);
    EXPECT_EQ(rate("127.0.0.2", "198.51.100.3").status, 200);
    EXPECT_EQ(rate("127.0.0.2", "198.51.100.4").status, 429);
    // And the forged address did not take a bucket from the client it names.
    EXPECT_EQ(capital_os(upload("127.0.0.1", "198.51.100.1").body), 1);
}

TEST_F(BehindAProxy, TheLogNamesTheForwardedClient) {
    ASSERT_EQ(upload("127.0.0.1", "203.0.113.5").body, "OK 1");
    ASSERT_EQ(upload("127.0.0.2", "203.0.113.9").body, "OK 2");
    TearDown();
    SetUp();  // the log is flushed; the new server writes to the same file
    std::ifstream in(log_path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(" POST /korbo_enviar_nivel.php 200 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("from 203.0.113.5 id=1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("from 127.0.0.2 id=2"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find("203.0.113.9"), std::string::npos) << "a forged address reached the log: " << lines[1];
}

}  // namespace
