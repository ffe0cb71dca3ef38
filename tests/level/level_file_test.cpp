// Level texts and files as a player's editor leaves them: marks and line ends read past, limits kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "level/level_file.h"
#include "level/level_string.h"

namespace {

// `n` plain blocks on spots of their own.
std::string blocks(std::size_t n) {
    std::vector<level::Piece> p;
    for (std::size_t i = 0; i < n; ++i) p.push_back({0, static_cast<double>(i % 27) * 48, static_cast<double>(i / 27 % 15) * 48});
    return level::write_pieces(p);
}

TEST(LevelText, WhatEditorsPutAroundALevelIsReadPast) {
    const std::string level = "[0,48,672,48,360,624]";
    const std::pair<const char*, std::string> cases[] = {
        {"as written", level},
        {"a byte-order mark", "\xEF\xBB\xBF" + level},
        {"a line break", level + "\n"},
        {"CRLF", level + "\r\n"},
        {"a mark and CRLF", "\xEF\xBB\xBF" + level + "\r\n"},
        {"blanks after it", level + " \t\r\n"},
    };
    for (const auto& [name, text] : cases) {
        std::string error;
        auto pieces = level::read_level(text, error);
        ASSERT_TRUE(pieces) << name << ": " << error;
        EXPECT_EQ(*pieces, (std::vector<level::Piece>{{0, 48, 672}, {48, 360, 624}})) << name;
    }
}

TEST(LevelText, ALevelPastTheLimitIsRefusedWithOneMessage) {
    struct Case {
        const char* name;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"the largest level", blocks(level::max_pieces), true},
        {"one piece more", blocks(level::max_pieces + 1), false},
        {"a hundred thousand markers", [] {
             std::string t = "[48,600,300";
             for (int i = 1; i < 100000; ++i) t += ",48,600,300";
             return t + "]";
         }(),
         false},
        {"ten megabytes of one number", "[" + std::string(10 << 20, '1') + ",0,0]", false},
        {"the largest level spelt long", [] {
             std::string t = "[";
             for (std::size_t i = 0; i < level::max_pieces; ++i) t += std::string(i ? "," : "") + "0,48.00000000000000000000000000000000,48.00000000000000000000000000000000";
             return t + "]";
         }(),
         false},
    };
    for (const Case& c : cases) {
        std::string error;
        auto pieces = level::read_level(c.text, error);
        EXPECT_EQ(pieces.has_value(), c.read) << c.name << ": " << error;
        EXPECT_EQ(level::too_large_a_level(c.text), !c.read) << c.name;
        if (!c.read) {
            EXPECT_EQ(error, level::too_large) << c.name;
        }
    }
}

TEST(LevelText, CommasInsideATextAreNotCounted) {
    std::string error;
    std::string text = "[0,\"" + std::string(level::max_pieces * 3, ',') + "\",0]";
    EXPECT_FALSE(level::too_large_a_level(text));
    EXPECT_FALSE(level::read_level(text, error));
    EXPECT_NE(error, level::too_large) << "a text where a number belongs says so";
}

TEST(LevelFileRead, TheFirstLineWithoutItsMarkAndLineEnd) {
    auto dir = std::filesystem::temp_directory_path() / ("korbo-level-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    };
    std::string error;
    auto line = level::read_level_file(write("bom.txt", "\xEF\xBB\xBF[0,48,672]\r\nsecond line\r\n"), error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(*line, "[0,48,672]");

    std::string huge = write("huge.txt", "[" + std::string(3 << 20, '7') + "]\n");
    EXPECT_FALSE(level::read_level_file(huge, error));
    EXPECT_EQ(error, "the level file " + huge + ": " + std::string(level::too_large));

    std::string blank = write("blank.txt", "\xEF\xBB\xBF\r\n");
    EXPECT_FALSE(level::read_level_file(blank, error));
    EXPECT_EQ(error, "the level file " + blank + " is empty");
    std::filesystem::remove_all(dir);
}

}  // namespace
