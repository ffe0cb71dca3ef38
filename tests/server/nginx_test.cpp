// The nginx configuration in deploy/, run for real in front of two servers on one PostgreSQL
// database: it balances, the servers see the clients' addresses (and no forged one), and when one
// server dies the other takes every request.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "backends.h"
#include "server_process.h"

using server_test::capital_os;
using server_test::Client;
using server_test::eventually;
using server_test::level_text;
using server_test::post_from;
using server_test::Sent;
using server_test::ServerProcess;
using server_test::TempDir;

namespace {

// Yields an empty string when the file can't be opened, because the iterator is at its end at
// once. The constructor of Nginx turns that into an error, and errors() relies on it for logs that
// don't exist yet.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string nginx_binary() {
    // The first existing path wins and PATH isn't consulted. An empty result means nginx is
    // absent, which the test checks before it starts anything.
    for (const char* p : {"/usr/sbin/nginx", "/usr/bin/nginx"})
        if (std::filesystem::exists(p)) return p;
    return "";
}

int free_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the address leaves the port at 0, which asks the kernel to pick an unused one at
    // bind; getsockname then reads the choice back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// nginx on the deploy configuration, with the servers' ports and a listening port of the test's.
class Nginx {
public:
    Nginx(const TempDir& dir, int port_a, int port_b) : dir_(dir.file("nginx")) {
        std::filesystem::create_directories(dir_ + "/tmp");
        std::filesystem::permissions(dir_ + "/tmp", std::filesystem::perms::all);
        // The pages' cache, the workers' to write: they run as an unprivileged user when the test
        // runs as root, and must be able to pass through the test's folder to reach it.
        std::filesystem::create_directories(dir_ + "/tmp/cache");
        std::filesystem::permissions(dir_ + "/tmp/cache", std::filesystem::perms::all);
        std::filesystem::permissions(std::filesystem::path(dir_).parent_path(), std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
        std::string site = read_file(std::string(KORBO_SOURCE_DIR) + "/deploy/nginx/korbo-levels.conf");
        if (site.empty()) throw std::runtime_error("deploy/nginx/korbo-levels.conf is missing");
        port_ = free_port();
        site = std::regex_replace(site, std::regex("127\\.0\\.0\\.1:8088"), "127.0.0.1:" + std::to_string(port_a));
        site = std::regex_replace(site, std::regex("127\\.0\\.0\\.1:8089"), "127.0.0.1:" + std::to_string(port_b));
        site = std::regex_replace(site, std::regex("listen 80;"), "listen 127.0.0.1:" + std::to_string(port_) + ";");
        site = std::regex_replace(site, std::regex("listen \\[::\\]:80;"), "");
        site = std::regex_replace(site, std::regex("/var/cache/nginx/korbo-levels"), dir_ + "/tmp/cache");
        std::ofstream(dir_ + "/site.conf") << site;
        std::ofstream(dir_ + "/nginx.conf") << "worker_processes 1;\npid " << dir_ << "/nginx.pid;\nerror_log " << dir_
                                            << "/error.log;\nevents { worker_connections 1024; }\nhttp {\n  access_log off;\n"
                                            << "  client_body_temp_path " << dir_ << "/tmp/body;\n  proxy_temp_path " << dir_
                                            << "/tmp/proxy;\n  fastcgi_temp_path " << dir_ << "/tmp/f;\n  uwsgi_temp_path " << dir_
                                            << "/tmp/u;\n  scgi_temp_path " << dir_ << "/tmp/s;\n  include " << dir_ << "/site.conf;\n}\n";
        pid_ = fork();
        if (pid_ == 0) {
            int err = ::open((dir_ + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, STDERR_FILENO);
            const std::string bin = nginx_binary(), conf = dir_ + "/nginx.conf";
            execl(bin.c_str(), bin.c_str(), "-e", (dir_ + "/error.log").c_str(), "-c", conf.c_str(), "-p", dir_.c_str(), "-g",
                  "daemon off;", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Nginx() {
        if (pid_ > 0) {
            ::kill(pid_, SIGQUIT);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }
    std::string errors() const { return read_file(dir_ + "/stderr.txt") + read_file(dir_ + "/error.log"); }

private:
    std::string dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

std::vector<std::string> serve_args(const std::string& db, const std::string& log) {
    return {"--listen", "127.0.0.1:0", "--db", db, "--upload-limit", "1:1", "--rating-limit", "0", "--keep-alive", "1",
            "--log", log, "--db-connections", "2", "--trusted-proxy", "127.0.0.1/32"};
}

// The name goes into the form body unescaped, so pass only characters that need no URL encoding.
std::string upload_body(const std::string& name) { return "nombre=" + name + "&fondo=1&puntuacion=0&jugado=1&datos=" + level_text(2); }

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(DeployNginx, BalancesTwoServersThatSeeTheClientsAndSurvivesOneDying) {
    KORBO_REQUIRE_POSTGRESQL(pg);
    if (nginx_binary().empty()) {
        if (std::getenv("KORBO_REQUIRE_POSTGRESQL")) FAIL() << "nginx is not installed; scripts/setup installs it";
        GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
    }
    TempDir dir;
    const std::string db = pg->new_database();
    const std::string log_a = dir.file("a.log"), log_b = dir.file("b.log");
    ServerProcess a(dir, serve_args(db, log_a)), b(dir, serve_args(db, log_b));
    const int port_a = a.port(), port_b = b.port();
    ASSERT_GT(port_a, 0) << a.stderr_text();
    ASSERT_GT(port_b, 0) << b.stderr_text();
    Nginx nginx(dir, port_a, port_b);
    ASSERT_TRUE(eventually([&] { return Client(nginx.port()).get("/health").status == 200; }, 10)) << nginx.errors();

    // Two clients, from 127.0.0.2 and 127.0.0.3, each forging an address of its own choice.
    const char* const clients[] = {"127.0.0.2", "127.0.0.3"};
    int stored[2] = {0, 0};
    for (int round = 0; round < 4; ++round)
        for (int c = 0; c < 2; ++c) {
            Sent r = post_from(clients[c], nginx.port(), "/korbo_enviar_nivel.php", upload_body("C" + std::to_string(c)),
                               "198.51.100." + std::to_string(round + 1));
            ASSERT_TRUE(r.status == 200 || r.status == 429) << r.status << " " << r.body << nginx.errors();
            EXPECT_EQ(capital_os(r.body), r.status == 200 ? 1 : 4) << r.body;
            if (r.status == 200) ++stored[c];
        }
    // One upload a minute per client and server: each client got one through each server at most,
    // whatever address it forged.
    for (int c = 0; c < 2; ++c) {
        EXPECT_GE(stored[c], 1) << clients[c];
        EXPECT_LE(stored[c], 2) << clients[c] << ": a forged address bought more uploads";
    }
    for (int k = 0; k < 20; ++k) ASSERT_EQ(Client(nginx.port()).post("/korbo_recibir_niveles_nuevos.php", "cantidad=8&pagina=1").status, 200);
    const int levels = stored[0] + stored[1];
    EXPECT_TRUE(eventually([&] {
        std::string page = Client(nginx.port()).post("/korbo_recibir_niveles_nuevos.php", "cantidad=8&pagina=1").body;
        return std::count(page.begin(), page.end(), ';') == levels;
    }));

    // The web pages pass through, and nginx keeps them for the few seconds the servers allow.
    {
        httplib::Client web("127.0.0.1", nginx.port());
        auto first = web.Get("/levels/1");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->status, 200) << nginx.errors();
        EXPECT_NE(first->body.find("<h2>C"), std::string::npos) << first->body;
        EXPECT_EQ(first->get_header_value("X-Cache-Status"), "MISS");
        auto again = web.Get("/levels/1");
        ASSERT_TRUE(again);
        EXPECT_EQ(again->get_header_value("X-Cache-Status"), "HIT") << "nginx did not keep the page";
        auto list = web.Get("/?sort=best");
        ASSERT_TRUE(list);
        EXPECT_NE(list->body.find("href=\"/levels/1\""), std::string::npos) << list->body;
        auto text = web.Get("/levels/1.txt");
        ASSERT_TRUE(text);
        EXPECT_EQ(text->body, level_text(2) + "\n");
    }

    a.signal(SIGTERM);  // flushes its log; then it is gone, like a crashed one, for nginx
    ASSERT_EQ(a.wait(), 0);
    // The other takes every request, none refused or lost on the way.
    int failed = 0;
    for (int k = 0; k < 40; ++k) {
        Client c(nginx.port());
        if (c.post("/korbo_recibir_niveles_nuevos.php", "cantidad=8&pagina=1").status != 200) ++failed;
        if (c.post("/korbo_enviar_jugado.php", "id=1").status != 200) ++failed;
        if (c.post("/korbo_recibir_datos.php", "id=1").status != 200) ++failed;
    }
    EXPECT_EQ(failed, 0) << nginx.errors();
    b.signal(SIGTERM);
    ASSERT_EQ(b.wait(), 0);

    // Both servers had requests, and every line names a client, never nginx nor a forged address.
    auto a_lines = lines_of(read_file(log_a)), b_lines = lines_of(read_file(log_b));
    EXPECT_GT(a_lines.size(), 5u);
    EXPECT_GT(b_lines.size(), 5u);
    for (const auto* lines : {&a_lines, &b_lines})
        for (const auto& line : *lines) {
            if (line.find("/health") != std::string::npos) continue;
            EXPECT_TRUE(line.find("from 127.0.0.2") != std::string::npos || line.find("from 127.0.0.3") != std::string::npos ||
                        line.find("from 127.0.0.1") != std::string::npos)
                << line;
            EXPECT_EQ(line.find("198.51.100."), std::string::npos) << "a forged address reached the log: " << line;
        }
    int uploads_seen = 0;
    for (const auto* lines : {&a_lines, &b_lines})
        for (const auto& line : *lines)
            if (line.find("/korbo_enviar_nivel.php") != std::string::npos) {
                ++uploads_seen;
                EXPECT_EQ(line.find("from 127.0.0.1"), std::string::npos) << "the proxy's address was taken for the client: " << line;
            }
    EXPECT_EQ(uploads_seen, 8);
}

}  // namespace
