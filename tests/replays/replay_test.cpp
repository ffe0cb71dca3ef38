// Golden replays: every recorded script in this folder replays to its recorded dumps, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

// Runs the game binary once for each recorded replay and compares what it prints with the dumps
// stored beside the script. replay_names finds the scripts at program start and their stems become
// the test parameters; the stem then leads to both the .replay and the .jsonl file. args_of takes
// the runner's options from the script itself, so a replay carries its own setup. Files are read
// in binary, because the comparison is byte for byte.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The runner's options of a replay: its "# args:" line.
std::string args_of(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    const std::string tag = "# args: ";
    while (std::getline(in, line))
        if (line.rfind(tag, 0) == 0) return line.substr(tag.size());
    // An empty result stands for a script without the line, and the test refuses to run it.
    return "";
}

std::vector<std::string> replay_names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(KORBO_REPLAYS_DIR))
        if (e.path().extension() == ".replay") names.push_back(e.path().stem().string());
    // A directory is listed in no particular order, and sorting keeps the order of the tests the
    // same everywhere. The stems also serve as test names, so they may hold only letters, digits
    // and underscores.
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenReplay : public testing::TestWithParam<std::string> {};

TEST_P(GoldenReplay, ReplaysToItsRecordedDumps) {
    fs::path dir = KORBO_REPLAYS_DIR;
    fs::path script = dir / (GetParam() + ".replay");
    fs::path expected_path = dir / (GetParam() + ".jsonl");
    std::string args = args_of(read_file(script));
    ASSERT_FALSE(args.empty()) << script << " has no '# args:' line";
    ASSERT_TRUE(fs::exists(expected_path)) << "no recorded dumps; run scripts/record-replays";

    korbo_test::TempDir work;
    std::string cmd = "--headless --lang en --workdir " + work.path() + " " + args + " --script " + script.string();
    korbo_test::Outcome run = korbo_test::run_korbo(cmd);
    ASSERT_EQ(run.status, 0) << "korbo " << cmd << "\n" << run.err;
    const std::string& out = run.out;

    std::string expected = read_file(expected_path);
    if (out == expected) return;
    // Name the first frame that differs, so the change in behaviour is easy to find.
    std::istringstream a(out), b(expected);
    std::string la, lb;
    int line = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
    size_t at = 0;
    while (at < la.size() && at < lb.size() && la[at] == lb[at]) ++at;
    size_t from = at > 80 ? at - 80 : 0;
    FAIL() << GetParam() << ": dump line " << line << " differs at character " << at << "\n  now:      ..."
           << la.substr(from, 200) << "\n  recorded: ..." << lb.substr(from, 200)
           << "\nA deliberate change re-records with scripts/record-replays, in a commit of its own.";
}

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenReplay, testing::ValuesIn(replay_names()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
