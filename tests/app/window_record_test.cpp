// A window session driven by pushed SDL events, recorded, and replayed headless to the same dumps.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runners.h"
#include "support/run_binary.h"
#include "support/world.h"

using korbo_test::TempDir;

namespace {

// Fills SDL events by hand, queues them at chosen frames of a window run, checks the text that run
// recorded, then gives that text to the built program in a second process. Each small builder
// fills one event and hands it to push, and the driver's before_frame hook calls them by frame
// number. The window run must finish before its recording is read and replayed.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void mouse_button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

void mouse_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
}

void key(Uint32 type, SDL_Keycode sym, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    push(e);
}

// SDL gives finger positions as fractions of the window, from 0 to 1, while the recording holds
// pixels: 0.875 must come out as 1120 across and 630 down, that is 0.875 of 1280 and of 720.
void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
}

void typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    push(e);
}

std::string read_all(std::FILE* f) {
    std::string s;
    // The dumps file has just been written, so its position is at the end and must go back. On the
    // pipe from popen the seek fails without harm and reading begins at the first byte.
    std::rewind(f);
    std::array<char, 65536> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) s.append(buf.data(), n);
    return s;
}

TEST(WindowRecording, AWindowSessionReplaysHeadlessToTheSameDumps) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir d, w1, w2;
    std::string level = "[48,552,624,48,648,624";
    for (int x = 0; x <= 1248; x += 48) level += ",0," + std::to_string(x) + ",672";
    d.write("level.txt", level + "]");

    std::vector<std::string> words{"korbo",    "--seed",      "11", "--lang",      "en",     "--frames",
                                   "400",      "--dump-every", "10", "--workdir",   w1.path(), "--level",
                                   d.file("level.txt"), "--record", d.file("rec.txt")};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    std::string error;
    auto options = parse_options(static_cast<int>(argv.size()), argv.data(), error);
    ASSERT_TRUE(options) << error;

    // What a player does: a quick tap on the attack button before the countdown ends, the mouse
    // on the pad, Space to attack, a typed word, and the window closed.
    WindowDriver driver;
    driver.paced = false;
    driver.dumps = std::tmpfile();
    ASSERT_NE(driver.dumps, nullptr);
    driver.before_frame = [](long f) {
        switch (f) {
            case 50:
                finger(SDL_FINGERDOWN, 7, 0.875f, 0.875f);
                finger(SDL_FINGERUP, 7, 0.875f, 0.875f);
                break;
            case 61: mouse_button(SDL_MOUSEBUTTONDOWN, 300, 610); break;
            case 70: key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE); break;
            case 72: key(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE); break;
            case 80: mouse_motion(20, 611); break;
            case 100: typed("hola"); break;
            case 110: mouse_button(SDL_MOUSEBUTTONUP, 20, 611); break;
            case 150: {
                SDL_Event q{};
                q.type = SDL_QUIT;
                push(q);
                break;
            }
            default: break;
        }
    };
    ASSERT_EQ(run_window(*options, driver), 0);
    std::string played = read_all(driver.dumps);
    std::fclose(driver.dumps);

    std::string rec = d.read("rec.txt");
    for (const char* line : {"replay seed=11 lang=en level=[48,552,624,", "\n50 touch 0 down 1120 630\n50 touch 0 up\n",
                             "\n61 touch 0 down 300 610\n", "\n70 key space press\n", "\n72 key space release\n",
                             "\n80 touch 0 move 20 611\n", "\n100 text \"hola\"\n", "\n110 touch 0 up\n",
                             "\n150 quit\n151 end\n"})
        EXPECT_NE(rec.find(line), std::string::npos) << "missing '" << line << "' in\n" << rec;
    EXPECT_EQ(std::count(played.begin(), played.end(), '\n'), 16) << "the window stops at the frame it was closed";
    EXPECT_NE(played.find("\"room\":\"nivel_archivo\""), std::string::npos);

    std::string cmd = "--headless --dump-every 10 --workdir " + w2.path() + " --script " + d.file("rec.txt");
    korbo_test::Outcome replay = korbo_test::run_korbo(cmd);
    ASSERT_EQ(replay.status, 0) << "korbo " << cmd << "\n" << replay.err;
    EXPECT_EQ(replay.out, played);
}

}  // namespace
