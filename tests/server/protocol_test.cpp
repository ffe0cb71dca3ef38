// Form parsing, score printing, list records and the fixed replies of the level server.
#include <gtest/gtest.h>

#include "protocol.h"
#include "server_fixtures.h"

using namespace level_server;
using server_test::capital_os;

namespace {

// Checks the text formats of the level server by calling its parsing and printing functions
// directly, with no server or database. Form bodies and scores run through tables of input and
// expected result, while list records and replies are compared with literal strings. Clients read
// these strings, so a changed separator or rounding rule shows up here first.
struct FormCase {
    const char* body;
    std::vector<std::pair<std::string, std::string>> fields;
};

// Empty segments between `&` are dropped, a name without `=` gets an empty value, and only the
// first `=` splits. Repeated names are all kept, in order.
TEST(Form, ParsesFieldsInOrder) {
    const FormCase cases[] = {
        {"", {}},
        {"cantidad=8&pagina=2", {{"cantidad", "8"}, {"pagina", "2"}}},
        {"id=15", {{"id", "15"}}},
        {"a=&b", {{"a", ""}, {"b", ""}}},
        {"&&x=1&&", {{"x", "1"}}},
        {"datos=[0,48,\"a\\2b\"]", {{"datos", "[0,48,\"a\\2b\"]"}}},   // level texts pass unchanged
        {"n=a%20b+c%2B", {{"n", "a b c+"}}},                          // other clients may escape
        {"k=v=w", {{"k", "v=w"}}},
        {"id=1&id=2", {{"id", "1"}, {"id", "2"}}},
    };
    for (const FormCase& c : cases) {
        auto form = parse_form(c.body);
        ASSERT_TRUE(form) << c.body;
        EXPECT_EQ(form->fields, c.fields) << c.body;
    }
}

// An absent field yields no value, so a caller can tell it from one sent empty.
TEST(Form, GetTakesTheFirstValueAndTellsAbsentFromEmpty) {
    auto form = parse_form("id=1&empty=&id=2");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->get("id"), "1");
    EXPECT_EQ(form->get("empty"), "");
    EXPECT_FALSE(form->get("missing").has_value());
}

// A `%` needs two hex digits after it, in names as in values. One bad escape rejects the whole
// form: `a=1&b=%` does not yield `a`.
TEST(Form, RefusesBrokenEscapes) {
    for (const char* bad : {"a=%", "a=%4", "a=%zz", "%g1=1", "a=1&b=%"}) EXPECT_FALSE(parse_form(bad)) << bad;
}

struct ScoreCase {
    std::int64_t sum, count;
    const char* printed;
};

TEST(Score, WholeWhenWholeElseAtMostTwoDecimals) {
    const ScoreCase cases[] = {
        {0, 0, "0"},      {5, 1, "5"},      {9, 2, "4.5"},    {13, 3, "4.33"},  {14, 3, "4.67"},
        {8, 2, "4"},      {1, 1, "1"},      {3, 2, "1.5"},    {7, 4, "1.75"},   {11, 8, "1.38"},   // 1.375 rounds up
        {17, 8, "2.13"},  {4999, 1000, "5"},                  {4994, 1000, "4.99"},                 // 4.994 -> 4.99
        {4995, 1000, "5"},  {101, 100, "1.01"}, {110, 100, "1.1"},
        {5'000'000'000'000, 1'000'000'000'000, "5"},          // large counts stay exact
    };
    for (const ScoreCase& c : cases) EXPECT_EQ(format_score(c.sum, c.count), c.printed) << c.sum << "/" << c.count;
}

// The last two numbers are printed as one score, 9 over 2 giving 4.5. The second call appends to
// the first, and each record ends with its own semicolon.
TEST(Record, HasTheFiveFieldsAndTheirSeparators) {
    EXPECT_EQ([] {
        std::string out;
        append_record(out, LevelSummary{15, "Castle", 3, 27, 9, 2});
        append_record(out, LevelSummary{12, "Name", 1, 1, 0, 0});
        return out;
    }(), "15.3,4.5:27_Castle;12.1,0:1_Name;");
}

TEST(Replies, DownloadIsBetweenTwoQuestionMarks) {
    EXPECT_EQ(download_body("[0,48,48]"), "?[0,48,48]?");
    EXPECT_EQ(download_body(""), "??");
}

// The capitals are counted over the whole body, so a refusal reason containing a capital O would
// upset the count of four.
TEST(Replies, UploadCarriesOneCapitalOWhenStoredAndFourWhenRefused) {
    EXPECT_EQ(capital_os(upload_stored_body(1)), 1);
    EXPECT_EQ(capital_os(upload_stored_body(1234567890123)), 1);
    EXPECT_EQ(capital_os(upload_refused_body("the level has no pieces")), 4);
    EXPECT_EQ(upload_refused_body("x").rfind("OOOO", 0), 0u);
}

}  // namespace
