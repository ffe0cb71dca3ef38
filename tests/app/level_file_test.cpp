// Level files played as bouts, and sessions recorded and replayed, through the real binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/world.h"

using korbo_test::TempDir;

namespace {

using korbo_test::Outcome;

Outcome korbo(const std::string& args) { return korbo_test::run_korbo("--lang en " + args); }

// One instance as a dump line shows it. `fields` is the raw text between the braces, left
// unparsed: the tests search it for pieces such as `"jugador":1`.
struct Seen {
    std::string kind;
    double x, y;
    std::string fields;
};

// The text after `"key":` up to the next `,` or `}` at the same level.
std::string value_after(const std::string& text, const std::string& key, size_t from = 0) {
    // Searching with both quotes and the colon keeps a short key such as `x` from matching inside
    // a longer one. The 3 added below skips exactly those characters: for `temp`, 4 + 3 = 7 steps
    // over `"temp":` and lands on the value.
    size_t at = text.find("\"" + key + "\":", from);
    if (at == std::string::npos) return "";
    at += key.size() + 3;
    size_t end = text.find_first_of(",}", at);
    // A value with nothing after it leaves `end` at npos, and the oversized length is then cut to
    // the end of the text. A text value keeps its quotes.
    return text.substr(at, end - at);
}

// The instances of one dump line, in their order (their fields hold no braces of their own).
std::vector<Seen> instances(const std::string& line) {
    // Each search below starts at the instance's own tag and takes the next match. This relies on
    // an instance having its kind, x, y and fields: a key it lacked would be read from the
    // instance after it.
    std::vector<Seen> all;
    const std::string tag = "{\"id\":";
    for (size_t at = line.find(tag); at != std::string::npos; at = line.find(tag, at + 1)) {
        std::string kind = value_after(line, "kind", at);
        size_t f = line.find("\"fields\":{", at);
        // The kind still has its quotes here, so fewer than two characters means that no kind was
        // found. The instances gathered so far are then returned.
        if (kind.size() < 2 || f == std::string::npos) break;
        // The 10 is the length of `"fields":{`, so the text starts just inside the brace.
        f += 10;
        all.push_back({kind.substr(1, kind.size() - 2), std::stod(value_after(line, "x", at)),
                       std::stod(value_after(line, "y", at)), line.substr(f, line.find('}', f) - f)});
    }
    return all;
}

// Only text ended by a newline counts as a line. A tail without one is dropped, so the line counts
// in the tests also show that the last line was finished.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0, nl;
    while ((nl = text.find('\n', at)) != std::string::npos) {
        out.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return out;
}

// Takes the first match in the line, whichever object holds it. A missing or null global gives
// -999999, which fails the equalities and the lower bound it is compared with here. A fraction is
// cut off, not rounded.
long global_of(const std::string& line, const std::string& name) {
    std::string v = value_after(line, name);
    return v.empty() || v == "null" ? -999999 : std::stol(v);
}

// Blocks on the floor, one triplet of a kind no level holds (4, the bout controller), and two markers.
const char* small_level = "[0,528,672,4,0,0,0,576,672,0,624,672,48,552,624,48,648,624]\n";

TEST(LevelFile, PiecesAndFightersStandWhereTheLevelPutsThem) {
    TempDir d;
    d.write("level.txt", small_level);
    // One frame is dumped, so the whole output can be handed to `instances` as a single line.
    Outcome r = korbo("--headless --frames 2 --dump-at 0 --workdir " + d.path() + " --level " + d.file("level.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<Seen> seen = instances(r.out);
    std::vector<Seen> pieces, fighters;
    int controllers = 0;
    for (const Seen& s : seen) {
        // Both kinds go into one list in dump order, so they can be compared index by index with
        // the order of the level file.
        if (s.kind == "bloque_normal" || s.kind == "contr_pos_jugadores") pieces.push_back(s);
        if (s.kind == "personaje") fighters.push_back(s);
        if (s.kind == "contr_juego") ++controllers;
        if (s.kind == "palanca_mov") {
            EXPECT_TRUE(s.x == 140 && s.y == 610) << "the pad is at " << s.x << "," << s.y;
        }
        if (s.kind == "palanca_golpes") {
            EXPECT_TRUE(s.x == 1140 && s.y == 610) << "the button is at " << s.x << "," << s.y;
        }
    }
    EXPECT_EQ(controllers, 1) << "the level's own controller triplet must be skipped";
    // The triplets of `small_level` in file order, without 4,0,0: three floor blocks, then the two
    // markers.
    const std::array<std::array<double, 2>, 5> saved{{{528, 672}, {576, 672}, {624, 672}, {552, 624}, {648, 624}}};
    ASSERT_EQ(pieces.size(), saved.size()) << r.out;
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_NEAR(pieces[i].x, saved[i][0], 0.01) << "piece " << i << " (" << pieces[i].kind << ")";
        EXPECT_NEAR(pieces[i].y, saved[i][1], 0.01) << "piece " << i << " (" << pieces[i].kind << ")";
    }
    // One fighter per marker, the first marker's the player's.
    ASSERT_EQ(fighters.size(), 2u) << r.out;
    EXPECT_NEAR(fighters[0].x, 552, 0.01);
    EXPECT_NEAR(fighters[1].x, 648, 0.01);
    EXPECT_NEAR(fighters[0].y, 624, 3) << "a fighter starts on its marker";
    EXPECT_NE(fighters[0].fields.find("\"jugador\":1"), std::string::npos) << fighters[0].fields;
    EXPECT_NE(fighters[1].fields.find("\"jugador\":0"), std::string::npos) << fighters[1].fields;
    EXPECT_NE(r.out.find("\"room\":\"nivel_archivo\""), std::string::npos);
}

TEST(LevelFile, TheBoutCountsDownDecidesAndTheSameLevelStartsAgain) {
    TempDir d;
    d.write("level.txt", small_level);
    // the computer's fighter stands still, as the player's does without input, so that the timer decides
    d.write("play.txt", "2 set personaje#1 jugador 1\n70 set global temp 1\n");
    // Frames count from 0, so 201 of them are needed for the dump at 200.
    Outcome r = korbo("--headless --frames 201 --dump-at 30,70,200 --workdir " + d.path() + " --level " +
                      d.file("level.txt") + " --script " + d.file("play.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> dumps = lines(r.out);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(global_of(dumps[0], "jugabilidad"), 0) << "input is locked during the countdown";
    EXPECT_EQ(global_of(dumps[0], "temp"), 969);
    // The script sets the timer to 1 in this same frame and the dump already shows 0: a script
    // line acts before the frame's step, and the dump is taken after it.
    EXPECT_EQ(global_of(dumps[1], "temp"), 0) << "the bout timer ran out";
    // Decided at 70, moved on 100 frames later: the level again, its timer full again.
    EXPECT_NE(dumps[2].find("\"room\":\"nivel_archivo\""), std::string::npos);
    EXPECT_GT(global_of(dumps[2], "temp"), 950) << "the bout did not start again";
    int fighters = 0;
    for (const Seen& s : instances(dumps[2])) fighters += s.kind == "personaje";
    EXPECT_EQ(fighters, 2);
}

TEST(LevelFile, AKindNoLevelHoldsIsSkippedAndTheBoutRuns) {
    TempDir d;
    // The unknown codes stand in the middle and at the end, so the triplets after a skipped one
    // must still be read in step. Unlike `small_level`, this text has no closing newline.
    d.write("level.txt", "[0,528,672,99,300,300,0,576,672,0,624,672,48,552,624,48,648,624,1000000,5,5]");
    Outcome r = korbo("--headless --frames 80 --dump-at 79 --workdir " + d.path() + " --level " + d.file("level.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    // A dump without the global would read as -999999, so this also shows that the frame was
    // printed.
    EXPECT_EQ(global_of(r.out, "jugabilidad"), 1) << "the countdown ended";
    int fighters = 0;
    for (const Seen& s : instances(r.out)) fighters += s.kind == "personaje";
    EXPECT_EQ(fighters, 2);
}

TEST(LevelFile, UnplayableFilesAreOneClearMessageAndExitTwo) {
    struct Case {
        const char* name;
        std::optional<std::string> content;  // none: no file at all
        const char* says;
        bool folder = false;  // the path names a folder
    };
    std::string markers = "[48,600,300";
    for (int i = 1; i < 100000; ++i) markers += ",48,600,300";
    const Case cases[] = {
        {"missing", std::nullopt, "there is no level file"},
        {"a_folder", std::nullopt, "cannot read the level file", true},
        {"a_hundred_thousand_markers", markers + "]", "the level is too large: a level holds at most 4096 pieces"},
        {"ten_megabytes", "[" + std::string(10 << 20, '5') + "]", "the level is too large: a level holds at most 4096 pieces"},
        {"empty", "", "is empty"},
        {"blank_line", "\n\n", "is empty"},
        {"not_a_level_string", "hello world\n", "not a level string"},
        {"truncated_triplet", "[0,48,672,0,96]", "cut short"},
        {"text_where_a_number_belongs", "[0,\"far\",672]", "a text where a number belongs"},
        {"code_not_whole", "[0.5,48,672]", "not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        if (c.content) d.write("level.txt", *c.content);
        if (c.folder) std::filesystem::create_directory(d.file("level.txt"));
        for (const char* mode : {"--headless --frames 5", "--frames 5"}) {
            Outcome r = korbo(std::string(mode) + " --workdir " + d.path() + " --level " + d.file("level.txt"));
            EXPECT_EQ(r.status, 2) << mode;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << mode << " said: " << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << mode << " said: " << r.err;
            EXPECT_TRUE(r.out.empty());
        }
    }
}

// Saved by an editor that starts the file with a byte-order mark and ends its line with CRLF.
TEST(LevelFile, AByteOrderMarkAndCrlfAreReadPast) {
    TempDir d;
    std::string line = small_level;
    line.pop_back();  // its own line break
    d.write("level.txt", "\xEF\xBB\xBF" + line + "\r\n");
    Outcome r = korbo("--headless --frames 80 --dump-at 79 --workdir " + d.path() + " --level " + d.file("level.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    int fighters = 0;
    for (const Seen& s : instances(r.out)) fighters += s.kind == "personaje";
    EXPECT_EQ(fighters, 2) << r.err;
}

// A piece beyond the room is skipped with a warning that names the file the player gave.
TEST(LevelFile, APieceOutsideTheRoomIsReportedInThePlayersFile) {
    TempDir d;
    d.write("my level.txt", "[0,528,672,0,576,672,48,552,624,48,600,624,0,5000,96]");
    Outcome r = korbo("--headless --frames 3 --workdir " + d.path() + " --level '" + d.file("my level.txt") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("outside the room, in " + d.file("my level.txt") + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("nivel_archivo.txt"), std::string::npos) << r.err;
}

TEST(LevelFile, ALevelIsNotPlayedInAnotherRoom) {
    TempDir d;
    d.write("level.txt", small_level);
    // The level file is a playable one, so only the pairing of the two options can be the reason
    // for the refusal.
    Outcome r = korbo("--headless --frames 1 --room nivel1 --level " + d.file("level.txt") + " --workdir " + d.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--room and --level"), std::string::npos) << r.err;
}

// The level check from the command line: one JSON object with exactly its six figures, the same for
// the same seed whatever the threads; a file that is no level, or one with a single marker, is said so.
TEST(LevelCheckCommand, PrintsTheFiguresAndRepeatsThemForTheSameSeed) {
    TempDir d;
    d.write("level.txt", small_level);
    Outcome r = korbo("--check-level " + d.file("level.txt") + " --bouts 6 --threads 1 --seed 5");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(lines(r.out).size(), 1u) << r.out;
    const std::string& j = r.out;
    size_t at = 0;
    for (const char* key : {"{\"bouts\":6,", "\"decided\":", "\"wins_by_spawn\":[", "\"median_frames\":",
                            "\"early_deaths\":", "\"frames\":"}) {
        size_t found = j.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in order in " << j;
        at = found;
    }
    EXPECT_EQ(std::count(j.begin(), j.end(), ':'), 6) << "six figures and nothing else: " << j;
    EXPECT_EQ(korbo("--check-level " + d.file("level.txt") + " --bouts 6 --threads 3 --seed 5").out, j);
}

TEST(LevelCheckCommand, WhatItWillNotPlay) {
    TempDir d;
    d.write("words.txt", "a shopping list\n");
    d.write("lone.txt", "[0,528,672,48,552,624]\n");
    d.write("level.txt", small_level);
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    for (const Case& c : {Case{"--check-level " + d.file("words.txt"), 2, "not a level"},
                          Case{"--check-level " + d.file("missing.txt"), 2, "there is no level file"},
                          Case{"--check-level " + d.file("lone.txt"), 1, "1 spawn marker; a check needs at least two"},
                          Case{"--check-level " + d.file("level.txt") + " --bouts 0", 2, "--bouts needs"},
                          Case{"--bouts 4", 2, "go with --check-level"},
                          Case{"--check-level " + d.file("level.txt") + " --room nivel1", 2, "by itself"}}) {
        Outcome r = korbo(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args << ": " << r.out;
    }
}

TEST(Recording, AHeadlessSessionReplaysFromItsRecordingAloneByteForByte) {
    TempDir d;
    // The markers come first here and the floor follows, 27 blocks from x 0 to 1248. The header
    // expected below therefore goes from the markers straight into `0,0,672`.
    std::string level = "[48,552,624,48,648,624";
    for (int x = 0; x <= 1248; x += 48) level += ",0," + std::to_string(x) + ",672";
    d.write("level.txt", level + "]");
    d.write("play.txt",
            "61 touch 0 down 300 610\n75 key space press\n76 key space release\n80 touch 0 move 20 611.5\n"
            "90 touch 1 down 140 500\n90 touch 1 up\n100 text \"a \\\"b\\\"\"\n120 touch 0 up\n"
            "130 set personaje#1 vida 0\n");
    // Each session gets a working folder of its own, so nothing the first one leaves on disk can
    // reach the replay.
    TempDir w1, w2;
    Outcome played = korbo("--headless --seed 9 --frames 300 --dump-every 10 --workdir " + w1.path() + " --level " +
                           d.file("level.txt") + " --script " + d.file("play.txt") + " --record " + d.file("rec.txt"));
    ASSERT_EQ(played.status, 0) << played.err;
    std::string rec = d.read("rec.txt");
    // Finding the text at position 0 makes this a test of how the recording starts. The level
    // stands in the header as text, which is why the replay can do without the file.
    EXPECT_EQ(rec.rfind("replay seed=9 lang=en level=[48,552,624,48,648,624,0,0,672,", 0), 0u) << rec;
    // The newlines on both sides make these match whole lines. The last one holds the frame count
    // of the session, 300.
    for (const char* line : {"\n75 key space press\n", "\n90 touch 1 down 140 500\n90 touch 1 up\n",
                             "\n100 text \"a \\\"b\\\"\"\n", "\n130 set personaje#1 vida 0\n", "\n300 end\n"})
        EXPECT_NE(rec.find(line), std::string::npos) << "missing '" << line << "' in\n" << rec;

    // Not the level file, nor the seed, nor the frame count: the recording alone.
    Outcome replayed = korbo("--headless --dump-every 10 --workdir " + w2.path() + " --script " + d.file("rec.txt"));
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    // Dumps at 0, 10 and so on to 290 make 30 lines. Without this count, two empty outputs would
    // pass as equal.
    EXPECT_EQ(lines(played.out).size(), 30u);
    EXPECT_EQ(replayed.out, played.out);
}

}  // namespace
