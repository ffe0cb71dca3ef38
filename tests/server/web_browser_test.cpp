// The web pages in a real browser: headless Chromium loads the list and a level's page from the
// binary on the loopback; every picture the page names is fetched by it and answered as a PNG, and
// the screenshot it takes shows them painted.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "level/server_paths.h"
#include "server_fixtures.h"
#include "server_process.h"

using server_test::Client;
using server_test::ServerProcess;
using server_test::TempDir;

namespace {

std::string chromium_binary() {
    for (const char* p : {"/usr/bin/chromium", "/usr/lib/chromium/chromium"})
        if (access(p, X_OK) == 0) return p;
    return {};
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string arena(int row) {
    std::vector<level::Piece> pieces;
    for (int i = 0; i < 27; ++i) pieces.push_back({0, 48.0 * i, 672});
    for (int i = 0; i < 4 + row; ++i) pieces.push_back({0, 192.0 + 48 * i, 672.0 - 48 * row});
    for (double x : {150.0, 450.0, 800.0, 1100.0}) pieces.push_back({48, x, 600});
    return level::write_pieces(pieces);
}

// Runs headless Chromium on `url` with a fresh profile and writes its screenshot to `png`; its exit
// status, or -1 when it could not be started.
int chromium_screenshot(const TempDir& dir, const std::string& url, const std::string& png, int height) {
    const std::string profile = dir.file("profile-" + std::to_string(height));
    std::filesystem::create_directories(profile);
    std::vector<std::string> args{chromium_binary(),
                                  "--headless",
                                  "--disable-gpu",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--hide-scrollbars",
                                  "--user-data-dir=" + profile,
                                  "--window-size=1000," + std::to_string(height),
                                  // Waits for the page and its pictures before the shot, however slowly they come.
                                  "--virtual-time-budget=20000",
                                  "--screenshot=" + png};
    // Chromium's sandbox refuses to run as root; everyone else keeps it.
    if (geteuid() == 0) args.push_back("--no-sandbox");
    args.push_back(url);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const std::string log = dir.file("chromium-" + std::to_string(height) + ".txt");
        FILE* out = std::fopen(log.c_str(), "w");
        if (out) {
            dup2(fileno(out), STDOUT_FILENO);
            dup2(fileno(out), STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The pictures a page names.
std::vector<std::string> pictures_of(const std::string& html) {
    std::vector<std::string> out;
    static const std::regex img(R"re(<img src="(/levels/[0-9]+(-large)?\.png)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), img); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// Distinct colours in a PNG; 0 when it cannot be read. The page alone is a few flat colours and the
// anti-aliasing of its text; the arenas bring thousands.
std::size_t colours_in(const std::string& png_path) {
    SDL_Surface* s = IMG_Load(png_path.c_str());
    if (!s) return 0;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return 0;
    std::set<std::uint32_t> seen;
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x)
            seen.insert(reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(c->pixels) + y * c->pitch)[x]);
    SDL_FreeSurface(c);
    return seen.size();
}

// The paths the request log shows answered 200 to the browser.
std::set<std::string> answered(const std::string& log) {
    std::set<std::string> out;
    static const std::regex line(R"re(GET (/\S*) 200 )re");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) out.insert((*it)[1]);
    return out;
}

TEST(WebBrowser, LoadsThePagesWithEveryPicture) {
    if (chromium_binary().empty()) {
        if (std::getenv("KORBO_REQUIRE_CHROMIUM")) FAIL() << "chromium is not installed; scripts/setup installs it";
        GTEST_SKIP() << "chromium is not installed (scripts/setup installs it): the browser test is skipped";
    }
    TempDir dir;
    const std::string log_path = dir.file("requests.log");
    ServerProcess server(dir, {"--listen", "127.0.0.1:0", "--db", dir.file("levels.db"), "--upload-limit", "0", "--log", log_path});
    const int port = server.port();
    ASSERT_GT(port, 0) << server.stderr_text();
    Client c(port);
    for (int i = 0; i < 4; ++i) {
        auto a = c.post(std::string(level::paths::upload), "nombre=Shown" + std::to_string(i) + "&fondo=" + std::to_string(i + 1) +
                                                               "&puntuacion=0&jugado=1&datos=" + arena(i));
        ASSERT_EQ(a.body.rfind("OK ", 0), 0u) << a.body;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    struct Shot {
        std::string path;
        int height;
        std::size_t pictures;
    };
    for (const Shot& shot : {Shot{"/", 1700, 4}, Shot{"/levels/2", 900, 1}}) {
        const std::string html = c.get(shot.path).body;
        const std::vector<std::string> pictures = pictures_of(html);
        ASSERT_EQ(pictures.size(), shot.pictures) << html;
        const std::string png = dir.file("shot-" + std::to_string(shot.height) + ".png");
        ASSERT_EQ(chromium_screenshot(dir, base + shot.path, png, shot.height), 0)
            << read_file(dir.file("chromium-" + std::to_string(shot.height) + ".txt"));
        ASSERT_TRUE(std::filesystem::exists(png));
        usleep(300000);  // the request log is written out every 100 ms
        // Every picture the page names was asked for by the browser and answered.
        const std::set<std::string> got = answered(read_file(log_path));
        for (const std::string& p : pictures) EXPECT_TRUE(got.count(p)) << p << " was not loaded\n" << read_file(log_path);
        EXPECT_GT(colours_in(png), 2000u) << shot.path << ": the pictures are not painted in " << png;
        // Kept for a look: KORBO_BROWSER_SHOTS=DIR copies the screenshots there.
        if (const char* keep = std::getenv("KORBO_BROWSER_SHOTS"))
            std::filesystem::copy_file(png, std::string(keep) + "/web" + (shot.path == "/" ? std::string("-list") : "-level") + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
