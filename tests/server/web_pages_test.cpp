// The web pages of the levels, through the real binary on the loopback: the list in its three orders,
// paging, the search, a level's page and its text, escaping, the refusals, a removed level.
#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>
#include <string>
#include <vector>

#include "backends.h"
#include "server_fixtures.h"
#include "server_process.h"

using server_test::capital_os;
using server_test::Client;
using server_test::level_text;
using server_test::ServerProcess;
using server_test::TempDir;

namespace {

struct Page {
    int status = 0;
    std::string body, type, cache;
};

class WebPages : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<ServerProcess>(
            dir_, std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", dir_.file("levels.db"), "--log", "off", "--upload-limit",
                                           "0", "--rating-limit", "0", "--play-window", "0"});
        port_ = server_->port();
        ASSERT_GT(port_, 0) << server_->stderr_text();
    }
    Page get(const std::string& target) {
        httplib::Client http("127.0.0.1", port_);
        auto r = http.Get(target.c_str());
        if (!r) return {-1, httplib::to_string(r.error()), {}, {}};
        return {r->status, r->body, r->get_header_value("Content-Type"), r->get_header_value("Cache-Control")};
    }
    void upload(const std::string& name, int background = 2) {
        Client c(port_);
        ASSERT_EQ(capital_os(c.post("/korbo_enviar_nivel.php", "nombre=" + name + "&fondo=" + std::to_string(background) +
                                                                    "&puntuacion=0&jugado=1&datos=" + level_text(3))
                                 .body),
                  1)
            << name;
    }
    // The names of the levels a list page shows, in order.
    static std::vector<std::string> names(const std::string& html) {
        std::vector<std::string> out;
        static const std::regex item("<li><a href=\"/levels/[0-9]+\">([^<]*)</a>");
        for (auto it = std::sregex_iterator(html.begin(), html.end(), item); it != std::sregex_iterator(); ++it) out.push_back((*it)[1]);
        return out;
    }

    TempDir dir_;
    std::unique_ptr<ServerProcess> server_;
    int port_ = 0;
};

TEST_F(WebPages, ListTheLevelsInTheThreeOrdersAndPageThem) {
    EXPECT_NE(get("/").body.find("No levels have been shared yet."), std::string::npos);
    for (int i = 1; i <= 30; ++i) upload("Level" + std::to_string(i));
    Client game(port_);
    for (int k = 0; k < 3; ++k) game.post("/korbo_enviar_jugado.php", "id=5");
    game.post("/korbo_enviar_puntuacion.php", "id=7&puntuacion=5");
    game.post("/korbo_enviar_puntuacion.php", "id=9&puntuacion=4");

    Page first = get("/");
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.type, "text/html; charset=utf-8");
    EXPECT_EQ(first.cache, "public, max-age=10");
    auto shown = names(first.body);
    ASSERT_EQ(shown.size(), 24u);
    EXPECT_EQ(shown.front(), "Level30") << "newest first";
    EXPECT_EQ(shown.back(), "Level7");
    EXPECT_NE(first.body.find("href=\"/?page=2\" rel=\"next\""), std::string::npos);
    EXPECT_NE(first.body.find("Page 1 of 2"), std::string::npos);
    Page second = get("/?page=2");
    EXPECT_EQ(names(second.body), (std::vector<std::string>{"Level6", "Level5", "Level4", "Level3", "Level2", "Level1"}));
    EXPECT_NE(second.body.find("href=\"/\" rel=\"prev\""), std::string::npos);
    EXPECT_EQ(second.body.find("rel=\"next\""), std::string::npos) << "a next link past the last page";

    EXPECT_EQ(names(get("/?sort=best").body).at(0), "Level7");
    EXPECT_EQ(names(get("/?sort=best").body).at(1), "Level9");
    EXPECT_EQ(names(get("/?sort=played").body).at(0), "Level5");
    EXPECT_NE(get("/?sort=played").body.find("4 plays"), std::string::npos);
    EXPECT_NE(get("/?sort=best").body.find("href=\"/?sort=best\" aria-current=\"page\""), std::string::npos);

    // The same word matching as the game's search: a part of a name, any case, newest first.
    EXPECT_EQ(names(get("/?q=EL2").body), (std::vector<std::string>{"Level29", "Level28", "Level27", "Level26", "Level25",
                                                                     "Level24", "Level23", "Level22", "Level21", "Level20", "Level2"}));
    EXPECT_NE(get("/?q=nothing").body.find("No level's name holds that."), std::string::npos);

    Page level = get("/levels/7");
    ASSERT_EQ(level.status, 200);
    for (const char* part : {"<h2>Level7</h2>", "5 from 1 rating", "1 play", "<dd>snowy mountain</dd>", "href=\"/levels/7.txt\""})
        EXPECT_NE(level.body.find(part), std::string::npos) << part << " in " << level.body;
    Page text = get("/levels/7.txt");
    EXPECT_EQ(text.status, 200);
    EXPECT_EQ(text.body, level_text(3) + "\n");
    EXPECT_EQ(text.type, "text/plain; charset=utf-8");
}

TEST_F(WebPages, RefuseWhatIsNoPageAndEscapeWhatTheyEcho) {
    upload("Castle");
    struct Case {
        std::string target;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"/?page=0", 400, "is not a page number"},
        {"/?page=abc", 400, "is not a page number"},
        {"/?page=99999999999", 400, "is not a page number"},
        {"/?page=2", 400, "past the last page of levels, 1."},
        {"/?sort=oldest", 400, "no order of levels called &quot;oldest&quot;"},
        {"/?sort=%3Cscript%3Ealert(1)%3C/script%3E", 400, "called &quot;&lt;script&gt;alert(1)&lt;/script&gt;&quot;"},
        {"/?q=%22%27%3E%3Cb%3E", 400, "&quot;&quot;&#39;&gt;&lt;b&gt;&quot; is not"},
        {"/?q=a%00b", 400, "a&#65533;b"},
        {"/?q=castle&page=2", 400, "past the last page of levels named like"},
        {"/?page=%zz", 400, "not one the level list understands"},
        {"/levels/99", 404, "no such level"},
        {"/levels/abc", 404, "no such level"},
        {"/levels/99.txt", 404, "no such level"},
    };
    for (const Case& c : cases) {
        Page p = get(c.target);
        EXPECT_EQ(p.status, c.status) << c.target;
        EXPECT_NE(p.body.find(c.says), std::string::npos) << c.target << ": " << p.body;
        EXPECT_EQ(p.body.find("<script>"), std::string::npos) << c.target << " echoed a tag";
        EXPECT_EQ(p.body.find("<b>"), std::string::npos) << c.target << " echoed a tag";
        EXPECT_NE(p.body.find("<a href=\"/"), std::string::npos) << c.target << ": no way on from a refusal";
    }
    // The search box keeps the word, escaped as a value.
    EXPECT_NE(get("/?q=Cas").body.find("value=\"Cas\""), std::string::npos);
    // HEAD is a GET without the body; other methods are not taken.
    httplib::Client http("127.0.0.1", port_);
    auto head = http.Head("/levels/1");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
    auto post = http.Post("/", "x=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD");
}

TEST_F(WebPages, ARemovedLevelLeavesThePages) {
    upload("Keep");
    upload("Gone");
    EXPECT_EQ(get("/levels/2").status, 200);
    ServerProcess tool(dir_, {"admin", "remove", "2", "--db", dir_.file("levels.db")});
    ASSERT_EQ(tool.wait(), 0);
    ASSERT_TRUE(server_test::eventually([&] { return get("/levels/2").status == 404; }, 3)) << "a removed level kept its page";
    EXPECT_EQ(get("/levels/2.txt").status, 404);
    EXPECT_EQ(names(get("/").body), (std::vector<std::string>{"Keep"}));
}

}  // namespace
