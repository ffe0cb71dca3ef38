// The level server over HTTP on a loopback port: every request, the orders, the refusals, concurrency.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "http_server.h"
#include "protocol.h"
#include "level_service.h"
#include "request_log.h"
#include "server_fixtures.h"
#include "storage_sqlite.h"

using namespace level_server;
using server_test::Answer;
using server_test::capital_os;
using server_test::Client;
using server_test::level_text;
using server_test::TempDir;

namespace {

// The tests drive a real HttpServer on a loopback port, with a LevelService and an SQLite file in
// a temporary folder behind it. The LevelServer fixture starts and stops that stack around each
// test and can restart it on the same file. Ordinary requests go through Client, and those that
// need control over the bytes or their timing go through RawConnection. Results are mostly checked
// through later replies, so a test's lists show what its earlier requests stored.
const std::string newest = "/korbo_recibir_niveles_nuevos.php";
const std::string best = "/korbo_recibir_niveles_mejores.php";
const std::string most_played = "/korbo_recibir_niveles_masjugados.php";
const std::string searched = "/korbo_recibir_niveles_buscados.php";
const std::string download = "/korbo_recibir_datos.php";
const std::string upload = "/korbo_enviar_nivel.php";
const std::string played = "/korbo_enviar_jugado.php";
const std::string rate = "/korbo_enviar_puntuacion.php";

// With these options one address can repeat plays and ratings freely. The zero play window matters
// to the list tests, which play one level several times from the same client and expect each play
// to count.
ServiceOptions no_limits() {
    ServiceOptions o{RateLimit{}, RateLimit{}, 100, {}, 1u << 20};
    o.play_limit = RateLimit{};
    o.play_window_seconds = 0;
    return o;
}

// A client of its own: from another loopback address.
std::string source(int n) { return "127.0.0." + std::to_string(2 + n); }

// The body the game sends for an upload, values unescaped, in the game's field order.
std::string upload_body(const std::string& name, int background, const std::string& text) {
    // Nothing is escaped here, so an ampersand, percent sign or plus in the name or text would
    // change the form. Some refusal cases use this to send raw text.
    return "nombre=" + name + "&fondo=" + std::to_string(background) + "&puntuacion=0&jugado=1&datos=" + text;
}

std::string page_body(int pagina, int cantidad = 8) {
    return "cantidad=" + std::to_string(cantidad) + "&pagina=" + std::to_string(pagina);
}

// Takes the digits before the first dot of each record: "2.4,0:1_NoCounts;1.2,0:1_Cheat;" gives 2,
// 1. The closing semicolon adds no empty record, and an empty body gives an empty list. Text that
// is no record makes stoll throw, which fails the test.
std::vector<std::int64_t> ids_of(const std::string& records) {
    std::vector<std::int64_t> ids;
    std::istringstream in(records);
    std::string record;
    while (std::getline(in, record, ';')) ids.push_back(std::stoll(record.substr(0, record.find('.'))));
    return ids;
}

// A connection driven by hand, for what the client library will not send. The socket is never
// half-closed: the server takes a half-closed peer as gone and answers nothing.
class RawConnection {
public:
    explicit RawConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The result is only kept, for connected(). After a failed connect the reads fail as well,
        // so reply() returns an empty string and the caller's check on it fails.
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        // When it runs out, receive() returns false just as it does at a close, and reply() hands
        // back what it has.
        timeval tv{10, 0};  // a guard against a hang, not a measure
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~RawConnection() {
        ::shutdown(fd_, SHUT_RDWR);  // ends a sender the server stopped reading from
        // The join belongs between the two calls. Shutdown makes a blocked send fail, so the
        // thread ends; closing before the join would leave the thread using a descriptor number
        // that may already belong to something else.
        if (sender_.joinable()) sender_.join();
        ::close(fd_);
    }

    /// Sends on a thread of its own, so that a server that stops reading cannot block the test.
    void send(std::string data) {
        // Waiting for the earlier sender keeps the bytes of two calls in order. It is also
        // required by the language: assigning to a thread that is still joinable ends the process.
        if (sender_.joinable()) sender_.join();
        sender_ = std::thread([this, data = std::move(data)] {
            for (size_t sent = 0; sent < data.size();) {
                // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise
                // SIGPIPE and kill the whole test program. A call may also take only part of the
                // data, hence the loop.
                ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;  // the server may close before taking everything
                sent += static_cast<size_t>(n);
            }
        });
    }

    /// The next complete reply (headers and a body of its Content-Length), or what came before the end.
    std::string reply() {
        // npos stands for "length not known yet". No buffer is that large, so the loop goes on
        // reading until the headers are complete.
        size_t wanted = std::string::npos;
        while (true) {
            size_t end = buffer_.find("\r\n\r\n");
            if (wanted == std::string::npos && end != std::string::npos) {
                // The field counts only if it starts before the blank line, so the same words in a
                // body are ignored. Its name, colon and blank are 16 characters. A reply without
                // it ends at its headers, which lets "100 Continue" be read as a reply of its own.
                // For "OK 1" the total is end + 4 + 4.
                size_t at = buffer_.find("Content-Length: ");
                wanted = end + 4 + (at != std::string::npos && at < end ? std::stoul(buffer_.substr(at + 16)) : 0);
            }
            if (buffer_.size() >= wanted) break;
            if (!receive()) break;
        }
        std::string out = buffer_.substr(0, wanted);
        // Bytes past this reply stay in the buffer for the next call, as replies to pipelined
        // requests can arrive together. If the connection ended early, wanted is still npos and
        // the whole buffer is returned.
        buffer_.erase(0, out.size());
        return out;
    }

    /// Everything until the server closes.
    std::string rest() {
        // The loop also ends on an error or on the ten-second guard. The result begins with any
        // bytes an earlier reply() left in the buffer.
        while (receive()) {
        }
        return std::exchange(buffer_, {});
    }

    bool connected() const { return connected_; }

private:
    // Zero for a closed connection and a negative result for an error or time-out are treated
    // alike: nothing more will come.
    bool receive() {
        char buf[4096];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) return false;
        buffer_.append(buf, static_cast<size_t>(n));
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    // Received but not yet returned; reply() takes from the front and rest() takes it all.
    std::string buffer_;
    std::thread sender_;
};

// Not suited to HEAD: reply() would wait for the body that Content-Length announces and the server
// leaves out.
std::string raw_exchange(int port, const std::string& request) {
    RawConnection c(port);
    c.send(request);
    return c.reply();
}

// Holds the server in the test's own process. The service refers to the store, and the HTTP server
// to the service and the log, so start() builds them in that order and stop() takes them down from
// the HTTP server back. The database and log paths belong to the fixture, so they outlive a
// restart.
class LevelServer : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    void start(ServiceOptions options = no_limits()) {
        storage_ = std::make_unique<SqliteStorage>(db_path_);
        service_ = std::make_unique<LevelService>(*storage_, std::move(options));
        log_fd_ = ::open(log_path_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        log_ = std::make_unique<RequestLog>(log_fd_);
        // Port 0 lets the system choose a free port, so test runs side by side do not collide. The
        // last value is the 256 KiB body cap that the size tests work against.
        http_ = std::make_unique<HttpServer>(*service_, *log_, HttpOptions{"127.0.0.1", 0, 48, 5, 1, 256 * 1024});
        // bind() runs before the thread starts, so port_ is set before a client can ask for it.
        port_ = http_->bind();
        runner_ = std::thread([this] { http_->run(); });
    }

    void stop() {
        // A null http_ means that the server is already down, so TearDown() does nothing after a
        // test that called stop() itself.
        if (!http_) return;
        client_.reset();  // a kept-alive connection would hold a worker until its time-out
        http_->stop();
        // run() returns once stop() has been called. The join must come before http_ is reset, as
        // the thread is still inside that object until then.
        runner_.join();
        http_.reset();
        // The log goes before its descriptor is closed, as it writes to that descriptor.
        log_.reset();
        ::close(log_fd_);
        service_.reset();
        storage_.reset();
    }

    // The new service starts from the file alone, so whatever lived only in memory is gone. The
    // port usually changes as well, and tests must read port_ again.
    void restart(ServiceOptions options = no_limits()) {
        stop();
        start(std::move(options));
    }

    Answer post(const std::string& path, const std::string& body) { return client().post(path, body); }
    Answer post_from(int who, const std::string& path, const std::string& body) {
        return Client(port_, source(who)).post(path, body);
    }

    // Returns the id from the reply, 13 for "OK 13". The check before it does not stop the test,
    // so a refusal is first reported with its text and then fails in stoll.
    std::int64_t add_level(const std::string& name, int background = 1, const std::string& text = level_text()) {
        Answer a = post(upload, upload_body(name, background, text));
        EXPECT_EQ(capital_os(a.body), 1) << a.body;
        return std::stoll(a.body.substr(a.body.find(' ') + 1));
    }

    // The extra text is appended as it is, so it must bring its own leading ampersand, as
    // "&busqueda=ODD" does.
    std::vector<std::int64_t> list_ids(const std::string& path, int pagina, int cantidad = 8, const std::string& extra = "") {
        Answer a = post(path, page_body(pagina, cantidad) + extra);
        EXPECT_EQ(a.status, 200) << a.body;
        return ids_of(a.body);
    }

    Client& client() {
        // One connection is kept and reused between requests. It is made on first use, and again
        // when the port differs from the one it was opened on.
        if (!client_ || client_port_ != port_) {
            client_ = std::make_unique<Client>(port_);
            client_port_ = port_;
        }
        return *client_;
    }

    TempDir dir_;
    // Members are initialised in the order they are declared, so dir_ has to stay above the two
    // paths built from it.
    std::string db_path_ = dir_.file("levels.db");
    std::string log_path_ = dir_.file("requests.log");
    int port_ = 0;

private:
    std::unique_ptr<SqliteStorage> storage_;
    std::unique_ptr<LevelService> service_;
    int log_fd_ = -1;
    std::unique_ptr<RequestLog> log_;
    std::unique_ptr<HttpServer> http_;
    // Must be joined before the fixture is destroyed, since destroying a joinable thread ends the
    // process; stop() does so.
    std::thread runner_;
    std::unique_ptr<Client> client_;
    int client_port_ = 0;
};

TEST_F(LevelServer, AnUploadedLevelCanBeListedDownloadedPlayedAndRated) {
    const std::string text = level_text(5);
    Answer stored = post(upload, upload_body("Castle", 3, text));
    EXPECT_EQ(stored.status, 200);
    EXPECT_EQ(stored.body, "OK 1");

    // A record reads id.background,score:plays_name; so level 1 has background 3, no rating and
    // its first play.
    EXPECT_EQ(post(newest, page_body(1)).body, "1.3,0:1_Castle;");
    EXPECT_EQ(post(download, "id=1").body, "?" + text + "?");

    EXPECT_EQ(post(played, "id=1").status, 200);
    EXPECT_EQ(post_from(1, rate, "id=1&puntuacion=4").status, 200);
    EXPECT_EQ(post_from(2, rate, "id=1&puntuacion=5").status, 200);
    // The ratings 4 and 5 come from two addresses and average 4.5, and the play above makes two. A
    // third rating of 5 then gives 14 / 3, printed as 4.67.
    EXPECT_EQ(post(best, page_body(1)).body, "1.3,4.5:2_Castle;");
    EXPECT_EQ(post_from(3, rate, "id=1&puntuacion=5").status, 200);
    EXPECT_EQ(post(most_played, page_body(1)).body, "1.3,4.67:2_Castle;");
    EXPECT_EQ(post(searched, page_body(1) + "&busqueda=cast").body, "1.3,4.67:2_Castle;");
}

TEST_F(LevelServer, AnUploadStartsUnratedWithOnePlayWhateverItClaims) {
    post(upload, "nombre=Cheat&fondo=2&puntuacion=5&jugado=99999&datos=" + level_text());
    post(upload, "nombre=NoCounts&fondo=4&datos=" + level_text());
    // Both the claimed values and the missing ones end as score 0 and one play; the later upload
    // is listed first.
    EXPECT_EQ(post(newest, page_body(1)).body, "2.4,0:1_NoCounts;1.2,0:1_Cheat;");
}

TEST_F(LevelServer, ListsPageTheFourOrdersWithTiesNewestFirst) {
    // 20 levels; level i is played i % 4 extra times and level i gets a rating of (i % 5) + 1 when i % 3 == 0.
    for (int i = 1; i <= 20; ++i) add_level("Level" + std::to_string(i) + (i % 2 ? "odd" : "even"), 1 + i % 5);
    for (int i = 1; i <= 20; ++i) {
        // The same client plays a level up to three times in a row, which counts only because
        // no_limits() is in force.
        for (int k = 0; k < i % 4; ++k) ASSERT_EQ(post(played, "id=" + std::to_string(i)).status, 200);
        if (i % 3 == 0) {
            ASSERT_EQ(post(rate, "id=" + std::to_string(i) + "&puntuacion=" + std::to_string(i % 5 + 1)).status, 200);
        }
    }
    using Ids = std::vector<std::int64_t>;
    EXPECT_EQ(list_ids(newest, 1), (Ids{20, 19, 18, 17, 16, 15, 14, 13}));
    // Twenty levels at eight a page leave four for the third page.
    EXPECT_EQ(list_ids(newest, 3), (Ids{4, 3, 2, 1}));
    EXPECT_EQ(list_ids(newest, 2, 5), (Ids{15, 14, 13, 12, 11}));
    // Ratings: 3->4, 6->2, 9->5, 12->3, 15->1, 18->4; everything else 0.
    EXPECT_EQ(list_ids(best, 1), (Ids{9, 18, 3, 12, 6, 15, 20, 19}));
    // Page 1 took the six rated levels and then 20 and 19, so this page goes on with the unrated
    // ones, newest first, passing over 18, 15, 12 and 9.
    EXPECT_EQ(list_ids(best, 2), (Ids{17, 16, 14, 13, 11, 10, 8, 7}));
    // Plays 1 + i % 4: 4 for i = 3, 7, 11, 15, 19; 3 for i = 2, 6, 10, 14, 18; ...
    EXPECT_EQ(list_ids(most_played, 1), (Ids{19, 15, 11, 7, 3, 18, 14, 10}));
    // Each play count is shared by five levels. The third page starts at the 17th place, just
    // after 20, the newest level with a single play.
    EXPECT_EQ(list_ids(most_played, 3), (Ids{16, 12, 8, 4}));
    // The search ignores case: ODD finds the names that end in "odd".
    EXPECT_EQ(list_ids(searched, 1, 8, "&busqueda=ODD"), (Ids{19, 17, 15, 13, 11, 9, 7, 5}));
    EXPECT_EQ(list_ids(searched, 2, 8, "&busqueda=ODD"), (Ids{3, 1}));
    // "level1" is a part of Level1 and of Level10 to Level19, so there are eleven hits: eight here
    // and three on the next page.
    EXPECT_EQ(list_ids(searched, 1, 8, "&busqueda=level1"), (Ids{19, 18, 17, 16, 15, 14, 13, 12}));
    EXPECT_EQ(list_ids(searched, 2, 8, "&busqueda=level1"), (Ids{11, 10, 1}));
    for (const std::string& path : {newest, best, most_played}) {
        Answer past = post(path, page_body(4));
        EXPECT_EQ(past.status, 200);
        EXPECT_EQ(past.body, "") << path << ": a page past the end is an empty body";
    }
    EXPECT_EQ(post(searched, page_body(1) + "&busqueda=nothing").body, "");
}

TEST_F(LevelServer, ScoresPrintWholeOrWithAtMostTwoDecimals) {
    add_level("Rated");
    int who = 0;
    // Each rating needs an address of its own, as a second one from the same client would replace
    // the first. The sum 13 over 3 prints as 4.33; one more 3 makes 16 over 4, printed as 4
    // without decimals.
    for (const char* stars : {"5", "4", "4"}) post_from(who++, rate, std::string("id=1&puntuacion=") + stars);
    EXPECT_EQ(post(best, page_body(1)).body, "1.1,4.33:1_Rated;");
    post_from(who++, rate, "id=1&puntuacion=3");
    EXPECT_EQ(post(best, page_body(1)).body, "1.1,4:1_Rated;");
}

struct Refusal {
    const char* name;
    // A reference, not a copy: the loop finds out which reply rules apply by comparing the address
    // of this string with those of the path constants. With a copy no address would match and
    // those checks would be skipped.
    const std::string& path;
    std::string body;
    int status;
};

TEST_F(LevelServer, RefusesBadInputWithAReplyTheGameReadsRight) {
    // Level 1 has to exist, so that the rating cases with id=1 are refused for their stars and not
    // for an unknown level.
    add_level("Known");
    const std::string good = level_text();
    // Several cases sit just past a limit: background 6, a name of 16 letters, 4097 pieces where
    // 4096 are accepted, and a page size of 101. Keep them there when a limit changes, or they no
    // longer test its edge.
    const Refusal cases[] = {
        {"upload: empty name", upload, upload_body("", 1, good), 400},
        {"upload: name too long", upload, upload_body("abcdefghijklmnop", 1, good), 400},
        {"upload: name with a symbol", upload, upload_body("bad;name", 1, good), 400},
        {"upload: background 0", upload, upload_body("Name", 0, good), 400},
        {"upload: background 6", upload, upload_body("Name", 6, good), 400},
        {"upload: no level text", upload, "nombre=Name&fondo=1&puntuacion=0&jugado=1", 400},
        {"upload: level text is junk", upload, upload_body("Name", 1, "junk"), 400},
        {"upload: no pieces", upload, upload_body("Name", 1, "[]"), 400},
        {"upload: a piece that is no level piece", upload, upload_body("Name", 1, "[3,48,48]"), 400},
        {"upload: a piece far outside", upload, upload_body("Name", 1, "[0,5000,48]"), 400},
        {"upload: too many pieces", upload, upload_body("Name", 1, level_text(4097)), 400},
        {"upload: broken escape", upload, "nombre=%zz&fondo=1&datos=" + good, 400},
        {"list: no cantidad", newest, "pagina=1", 400},
        {"list: page 0", best, "cantidad=8&pagina=0", 400},
        {"list: cantidad too large", most_played, "cantidad=101&pagina=1", 400},
        {"list: cantidad not a number", newest, "cantidad=x&pagina=1", 400},
        {"search: no word", searched, "cantidad=8&pagina=1", 400},
        {"search: word with a blank", searched, "cantidad=8&pagina=1&busqueda=a%20b", 400},
        {"download: no id", download, "", 400},
        {"download: id not a number", download, "id=abc", 400},
        {"download: unknown id", download, "id=999", 404},
        {"play: no id", played, "", 400},
        {"play: negative id", played, "id=-1", 400},
        {"play: unknown id", played, "id=999", 404},
        {"rate: unknown id", rate, "id=999&puntuacion=3", 404},
        {"rate: no stars", rate, "id=1", 400},
        {"rate: zero stars", rate, "id=1&puntuacion=0", 400},
        {"rate: six stars", rate, "id=1&puntuacion=6", 400},
        {"rate: half a star", rate, "id=1&puntuacion=2.5", 400},
    };
    for (const Refusal& c : cases) {
        Answer a = post(c.path, c.body);
        EXPECT_EQ(a.status, c.status) << c.name << ": " << a.body;
        EXPECT_FALSE(a.body.empty()) << c.name << ": a refusal says why";
        const bool is_list = &c.path == &newest || &c.path == &best || &c.path == &most_played || &c.path == &searched;
        if (&c.path == &upload) {
            // A stored upload has one capital O in its reply and a refusal has four, whatever the
            // status is.
            EXPECT_EQ(capital_os(a.body), 4) << c.name << ": " << a.body;
        } else if (&c.path == &download) {
            // A real download is the level text between two question marks, so a reply that starts
            // with two of them holds an empty level.
            EXPECT_EQ(a.body.rfind("??", 0), 0u) << c.name << ": the game would load " << a.body;
        } else if (is_list) {
            // Records end in a semicolon, so a reason that contained one could be taken for a
            // record.
            EXPECT_EQ(a.body.find(';'), std::string::npos) << c.name << ": the game would show a record";
        }
    }
    // Nothing of it reached the store.
    EXPECT_EQ(post(newest, page_body(1)).body, "1.1,0:1_Known;");
    // Score 0 and one play also show that none of the refused plays and ratings for level 1 was
    // counted.
    EXPECT_EQ(post(best, page_body(1)).body, "1.1,0:1_Known;");
}

TEST_F(LevelServer, UnknownPathsAndMethods) {
    EXPECT_EQ(post("/korbo_something_else.php", "id=1").status, 404);
    // The game's paths take POST only, and say so.
    for (const std::string& path : {newest, download, upload, played}) {
        std::string reply = raw_exchange(port_, "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_EQ(reply.rfind("HTTP/1.1 405", 0), 0u) << path << ": " << reply;
        EXPECT_NE(reply.find("\r\nAllow: POST\r\n"), std::string::npos) << path << ": " << reply;
    }
    std::string put = raw_exchange(port_, "PUT " + upload + " HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nid");
    EXPECT_EQ(put.rfind("HTTP/1.1 405", 0), 0u) << put;
    // Only the part after the headers is counted, because "Allow: POST" has a capital O of its
    // own.
    EXPECT_EQ(capital_os(put.substr(put.find("\r\n\r\n"))), 4) << "the upload's refusals all carry the marker: " << put;
    Answer health = client().get("/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "ok 0 levels\n");
}

TEST_F(LevelServer, TheLargestLevelsUploadAndComeBackUnchanged) {
    // Long coordinates make the biggest level that fits: far above the 8 KiB that the HTTP library
    // buffers for forms by default, and close to the 256 KiB body cap.
    std::vector<level::Piece> pieces;
    // 4096 is the largest number of pieces accepted. The long fractions make the text big and
    // would also show any rounding between upload and download.
    for (int i = 0; i < 4096; ++i) pieces.push_back({13, 48.0 * (i % 26) + 0.123456789012345, 48.0 * (i % 15) + 0.987654321098765});
    const std::string text = level::write_pieces(pieces);
    // These two checks guard the test's own input: if the text format became shorter or longer,
    // the upload would no longer test what it is meant to.
    ASSERT_GT(text.size(), 150'000u);
    ASSERT_LT(upload_body("Huge", 1, text).size(), 256u * 1024);
    Answer stored = post(upload, upload_body("Huge", 1, text));
    EXPECT_EQ(capital_os(stored.body), 1) << stored.status << " " << stored.body.substr(0, 200);
    EXPECT_EQ(post(download, "id=1").body, "?" + text + "?");
}

TEST_F(LevelServer, BodiesOverTheCapAreRefusedWithoutBeingRead) {
    Answer too_big = post(upload, upload_body("Huge", 1, std::string(300 * 1024, '1')));
    EXPECT_EQ(too_big.status, 413);
    EXPECT_EQ(capital_os(too_big.body), 4) << "the game must show its error";
    // A claimed length of 10 GB is answered at once, not read and discarded, and the connection ends:
    // what follows could not be told apart from a next request.
    {
        RawConnection c(port_);
        // The length does not fit in 32 bits, so a parser that cut it down could see a small body
        // instead. Only four body bytes are really sent.
        c.send("POST " + played + " HTTP/1.1\r\nHost: x\r\nContent-Length: 10000000000\r\n\r\nid=1");
        std::string reply = c.reply();
        EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << reply;
        // If the server has closed already, this send fails quietly in its thread. An empty rest()
        // then shows that the second request got no answer.
        c.send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_EQ(c.rest(), "") << "the connection stayed open after a refused body";
    }
    // Chunked bodies carry no length up front; the cap applies as they arrive.
    std::string chunked = "POST " + played + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string chunk(64 * 1024, 'a');
    // Hexadecimal 10000 is 65536 bytes. Four chunks make exactly 262144, the cap itself, and the
    // fifth goes over it.
    for (int i = 0; i < 5; ++i) chunked += "10000\r\n" + chunk + "\r\n";
    chunked += "0\r\n\r\n";
    // The server may stop reading partway through; the sender thread keeps that from blocking the
    // read of the reply.
    std::string reply = raw_exchange(port_, chunked);
    EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << reply.substr(0, 200);
    EXPECT_EQ(post(newest, page_body(1)).status, 200) << "the server must still serve";
}

// A client may wait for "100 Continue" before it sends a body: the interim reply must go out at once,
// not wait for the final one.
TEST_F(LevelServer, AClientExpectingContinueGetsItBeforeSendingTheBody) {
    const std::string body = upload_body("Patient", 2, level_text(300));
    RawConnection c(port_);
    ASSERT_TRUE(c.connected());
    // Only the head goes out here. If the server held back its interim reply until the body came,
    // reply() would return empty after the ten-second guard.
    c.send("POST " + upload + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
    std::string interim = c.reply();
    ASSERT_EQ(interim.rfind("HTTP/1.1 100", 0), 0u) << interim;
    c.send(body);
    // The interim reply was taken from the buffer above, so this reads the final one.
    std::string reply = c.reply();
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), "OK 1");
}

// Requests sent back to back on one connection are answered one at a time, in order.
TEST_F(LevelServer, PipelinedRequestsAreAnsweredInOrder) {
    add_level("Piped");
    auto req = [](const std::string& path, const std::string& body) {
        return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    RawConnection c(port_);
    // All five requests go out in one piece, so the server has to find where each ends by its
    // length and keep the rest for later.
    c.send(req(played, "id=1") + req(most_played, page_body(1)) + "GET /health HTTP/1.1\r\nHost: x\r\n\r\n" +
           "HEAD /health HTTP/1.1\r\nHost: x\r\n\r\n" + req(download, "id=1"));
    std::string replies[4];
    for (int i = 0; i < 3; ++i) replies[i] = c.reply();
    replies[3] = c.rest();  // the reply to HEAD has no body, so read on until the idle connection closes
    EXPECT_EQ(replies[0].substr(replies[0].find("\r\n\r\n") + 4), "ok");
    EXPECT_EQ(replies[1].substr(replies[1].find("\r\n\r\n") + 4), "1.1,0:2_Piped;") << "the play before it was counted";
    EXPECT_EQ(replies[2].substr(replies[2].find("\r\n\r\n") + 4), "ok 1 levels\n");
    // The reply to HEAD has the length of the body it leaves out; the download follows it directly.
    EXPECT_NE(replies[3].find("Content-Length: 12\r\n"), std::string::npos) << replies[3];
    std::string head = replies[3].substr(0, replies[3].find("\r\n\r\n") + 4);
    std::string rest = replies[3].substr(head.size());
    EXPECT_EQ(rest.rfind("HTTP/1.1 200", 0), 0u) << rest;
    EXPECT_EQ(rest.substr(rest.find("\r\n\r\n") + 4), "?" + level_text() + "?");
}

TEST_F(LevelServer, MultipartBodiesAreRefused) {
    // The body is well formed and its length correct, which leaves the content type as the reason
    // for refusal.
    std::string body = "--b\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n1\r\n--b--\r\n";
    std::string reply = raw_exchange(port_, "POST " + played + " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                                            "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    EXPECT_EQ(reply.rfind("HTTP/1.1 415", 0), 0u) << reply;
}

TEST_F(LevelServer, ConcurrentPlaysAndRatingsAllCount) {
    for (int i = 1; i <= 3; ++i) add_level("Busy" + std::to_string(i));
    constexpr int threads = 16, rounds = 60;
    // The workers only count failures, and the main thread judges them after the joins. The
    // counter is atomic because all of them share it.
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    // Each thread is a client of its own: a client's later rating of a level replaces its earlier one.
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            Client c(port_, source(t));
            for (int k = 0; k < rounds; ++k) {
                // Each thread goes round the three levels, 20 times each in 60 rounds. Sixteen
                // threads make 320 plays per level, which with the first play is the 321 expected
                // below.
                const std::string id = std::to_string(1 + (t + k) % 3);
                if (c.post(played, "id=" + id).status != 200) ++failures;
                if (c.post(rate, "id=" + id + "&puntuacion=" + std::to_string(1 + k % 5)).status != 200) ++failures;
            }
        });
    for (auto& w : workers) w.join();
    ASSERT_EQ(failures.load(), 0);
    // Per level: a third of the 960 plays plus its first play; one rating per client, its last.
    std::string expected;
    // All three levels have the same number of plays, so the tie puts the newest first and the
    // expected text runs from 3 down to 1.
    for (int level = 3; level >= 1; --level) {
        std::int64_t sum = 0;
        for (int t = 0; t < threads; ++t) {
            int last = -1;
            for (int k = 0; k < rounds; ++k)
                if (1 + (t + k) % 3 == level) last = k;
            // The last visit to a level falls in round 57, 58 or 59, which gives 3, 4 or 5 stars.
            // For level 3, thread 0 ends at round 59 with 5 stars, thread 1 at 58 with 4 and
            // thread 2 at 57 with 3; the sixteen together make 65.
            sum += 1 + last % 5;
        }
        expected += std::to_string(level) + ".1," + format_score(sum, threads) + ":321_Busy" + std::to_string(level) + ";";
    }
    std::string page = post(most_played, page_body(1)).body;
    EXPECT_EQ(page, expected);
    // After the restart the lists can only come from the file, so an equal page shows that each
    // counted play and rating was also stored.
    restart();
    EXPECT_EQ(post(most_played, page_body(1)).body, page) << "the store and the lists disagree";
}

TEST_F(LevelServer, UploadsPlaysAndRatingsAreLimitedPerClient) {
    ServiceOptions limited = no_limits();
    // The second number is how many requests pass while the clock stands still: two uploads, three
    // ratings and two plays.
    limited.upload_limit = {1, 2};
    limited.rating_limit = {1, 3};
    limited.play_limit = {1, 2};
    double now = 0;
    // The test moves the time by hand, so quotas refill without any waiting and the first part
    // runs entirely at time 0.
    limited.clock = [&now] { return now; };
    restart(limited);
    EXPECT_EQ(capital_os(post(upload, upload_body("One", 1, level_text())).body), 1);
    EXPECT_EQ(capital_os(post(upload, upload_body("Two", 1, level_text())).body), 1);
    Answer third = post(upload, upload_body("Three", 1, level_text()));
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(capital_os(third.body), 4) << third.body;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(post(rate, "id=1&puntuacion=5").status, 200);
    EXPECT_EQ(post(rate, "id=1&puntuacion=5").status, 429);
    // The quota is already spent here, so 400 instead of 429 shows that the stars are checked
    // before the limit.
    EXPECT_EQ(post(rate, "id=1&puntuacion=9").status, 400) << "a bad rating is refused for what it is";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(post(played, "id=1").status, 200);
    EXPECT_EQ(post(played, "id=1").status, 429);
    now += 61;
    // A refused request spends nothing: a client sending bad uploads keeps its quota.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(post(upload, upload_body("Bad;Name", 1, level_text())).status, 400);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(post(rate, "id=999&puntuacion=1").status, 404);
    // It would be refused if the five bad uploads had used up what the clock gave back.
    EXPECT_EQ(capital_os(post(upload, upload_body("Later", 1, level_text())).body), 1);
    EXPECT_EQ(post(rate, "id=1&puntuacion=1").status, 200);
    // The client's later rating replaced its earlier ones.
    EXPECT_EQ(post(best, page_body(1)).body, "1.1,1:3_One;3.1,0:1_Later;2.1,0:1_Two;");
}

TEST_F(LevelServer, ARestartKeepsEveryLevel) {
    for (int i = 1; i <= 12; ++i) add_level("Kept" + std::to_string(i), 1 + i % 5, level_text(i));
    post(played, "id=4");
    post(rate, "id=7&puntuacion=2");
    std::string pages[3];
    // Each entry joins the newest and best lists of one page. Twelve levels fill one page and half
    // of the next.
    for (int p = 0; p < 2; ++p) pages[p] = post(newest, page_body(p + 1)).body + post(best, page_body(p + 1)).body;
    restart();
    for (int p = 0; p < 2; ++p) EXPECT_EQ(post(newest, page_body(p + 1)).body + post(best, page_body(p + 1)).body, pages[p]);
    // Each level was stored with a text of a different size, so texts swapped between ids would
    // show.
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(post(download, "id=" + std::to_string(i)).body, "?" + level_text(i) + "?");
    // Numbering goes on from the stored levels; starting again at 1 would clash with ids already
    // in use.
    EXPECT_EQ(add_level("AfterRestart"), 13);
}

TEST_F(LevelServer, TheLogHasOneLinePerRequestAndNoBody) {
    add_level("SecretName", 1, level_text(2));
    post(download, "id=1");
    post(played, "id=1");
    post(rate, "id=1&puntuacion=9");
    // The file is read only after this, since lines may still be waiting while the server runs.
    stop();  // flushes the log
    std::ifstream in(log_path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    const char* expected[] = {" POST /korbo_enviar_nivel.php 200 ", " POST /korbo_recibir_datos.php 200 ",
                              " POST /korbo_enviar_jugado.php 200 ", " POST /korbo_enviar_puntuacion.php 400 "};
    // Each line ends with the client's address; the stored upload's with the new level's id too, so
    // that the operator can tell who uploaded a level, and when.
    const char* ends[] = {"ms from 127.0.0.1 id=1", "ms from 127.0.0.1", "ms from 127.0.0.1", "ms from 127.0.0.1"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
        const std::string end = ends[i];
        // The smaller of the two lengths keeps substr in range, so a line that is too short fails
        // the comparison instead of throwing.
        EXPECT_EQ(lines[i].substr(lines[i].size() - std::min(lines[i].size(), end.size())), end) << lines[i];
        EXPECT_EQ(lines[i].find("SecretName"), std::string::npos) << "a body reached the log: " << lines[i];
        EXPECT_EQ(lines[i].find("puntuacion="), std::string::npos) << "a body reached the log: " << lines[i];
    }
}

TEST(RequestLogFormat, CleansThePathAndNamesStatusAndTime) {
    EXPECT_EQ(RequestLog::format("POST", "/korbo_enviar_jugado.php", 200, 1.234), "POST /korbo_enviar_jugado.php 200 1.23ms\n");
    // The blank, the newline and the control byte each become a question mark. A raw newline from
    // a path would otherwise start a new line and break the rule of one line per request.
    EXPECT_EQ(RequestLog::format("GET", "/a b\n\x01", 404, 0), "GET /a?b?? 404 0.00ms\n");
    // An empty method is written as a dash, which keeps the columns in place, and a path is cut to
    // 200 characters.
    EXPECT_EQ(RequestLog::format("", std::string(500, 'p'), 400, 0).size(), std::string("- ").size() + 200 + std::string(" 400 0.00ms\n").size());
    EXPECT_EQ(RequestLog::format("POST", "/korbo_enviar_nivel.php", 200, 2, "2001:db8::7", 42),
              "POST /korbo_enviar_nivel.php 200 2.00ms from 2001:db8::7 id=42\n");
    // The address is cleaned in the same way as the path. With no level id given, the line ends
    // after the address.
    EXPECT_EQ(RequestLog::format("POST", "/x", 200, 0, "a b\n"), "POST /x 200 0.00ms from a?b?\n");
}

}  // namespace
