// Tables of level-server replies: list pages, single records, download cuts and upload verdicts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "community/respuestas_servidor.h"

namespace {

FilaNivel fila(std::string id, int fondo, double puntuacion, double jugado, std::string nombre) {
    // The last value is vacia, which is true in a default FilaNivel. Here it must be false, or the
    // expected rows would count as empty ones.
    return FilaNivel{std::move(id), fondo, puntuacion, jugado, std::move(nombre), false};
}

std::string describir(const FilaNivel& f) {
    if (f == FilaNivel{}) return "(empty row)";
    // Follows the layout of a server record, so a failure can be held against the body it came
    // from. std::to_string writes six decimals, so a score of 4.5 shows as 4.500000.
    return f.id + "." + std::to_string(f.fondo) + "," + std::to_string(f.puntuacion) + ":" +
           std::to_string(f.jugado) + "_" + f.nombre + (f.vacia ? " [vacia]" : "");
}

// --- whole list replies ---

struct ListCase {
    // Becomes part of the test's name, so gtest accepts only letters, digits and underscores in
    // it, and no repeats within a suite.
    const char* name;
    std::string body;
    // Keys are row indexes counted from 0, so 2 stands for the third record.
    std::map<int, FilaNivel> filled;  ///< every other row must be the empty row
};

class ListReply : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListReply, RowsTakeTheRecordsInOrderAndTheRestAreEmpty) {
    PaginaNiveles filas = leer_lista_niveles(GetParam().body);
    // Every row is checked, not just the filled ones, so a record that lands in the wrong row
    // fails twice: where it is and where it is missing.
    for (int i = 0; i < filas_por_pagina; ++i) {
        auto want = GetParam().filled.count(i) ? GetParam().filled.at(i) : FilaNivel{};
        EXPECT_EQ(filas[static_cast<size_t>(i)], want)
            << "row " << i << " is " << describir(filas[static_cast<size_t>(i)]) << ", expected " << describir(want);
    }
}

std::string records(int n) {
    std::string s;
    // For i = 3 this adds "3.2,3:30_L3;", which is id 3, background 2, score 3, 30 plays and the
    // name L3. rows_of() builds the same values by hand, so the two must change together.
    for (int i = 1; i <= n; ++i) s += std::to_string(i) + ".2," + std::to_string(i) + ":" + std::to_string(10 * i) + "_L" + std::to_string(i) + ";";
    return s;
}

std::map<int, FilaNivel> rows_of(int n) {
    std::map<int, FilaNivel> m;
    // Ids start at 1 and rows at 0, hence i - 1. rows_of(8) is the expected page for 8 records and
    // for 11 alike.
    for (int i = 1; i <= n; ++i) m[i - 1] = fila(std::to_string(i), 2, i, 10 * i, "L" + std::to_string(i));
    return m;
}

/// A case reads as its name in test listings and failures.
void PrintTo(const ListCase& c, std::ostream* os) { *os << std::string(c.name); }

// Each semicolon closes one record and uses up one row, readable or not. In
// "1.1,1:1_A;2.2,2:2B;3.3,3:3_C;" the middle record lacks its underscore, so row 1 stays empty and
// C keeps row 2 instead of moving up. Text that no semicolon closes is not a record, so
// "15.3,4.5:27_Castle" alone fills nothing.
INSTANTIATE_TEST_SUITE_P(
    Pages, ListReply,
    ::testing::Values(
        ListCase{"empty_body", "", {}},
        ListCase{"no_semicolon_at_all", "15.3,4.5:27_Castle", {}},
        ListCase{"one_record", "12.3,4.5:7_Name;", {{0, fila("12", 3, 4.5, 7, "Name")}}},
        ListCase{"three_records", records(3), rows_of(3)},
        ListCase{"eight_records", records(8), rows_of(8)},
        ListCase{"records_past_the_eighth_are_not_shown", records(11), rows_of(8)},
        ListCase{"text_after_the_last_semicolon_is_ignored", "1.2,0:1_A;9.9,9:9_Z", {{0, fila("1", 2, 0, 1, "A")}}},
        ListCase{"text_between_background_and_comma_is_skipped", "5.4xx,1:2_B;", {{0, fila("5", 4, 1, 2, "B")}}},
        ListCase{"a_record_missing_its_underscore_is_an_empty_row_and_the_next_still_reads",
                 "1.1,1:1_A;2.2,2:2B;3.3,3:3_C;", {{0, fila("1", 1, 1, 1, "A")}, {2, fila("3", 3, 3, 3, "C")}}},
        ListCase{"a_record_missing_its_dot_is_an_empty_row", "11,1:1_A;2.2,2:2_B;", {{1, fila("2", 2, 2, 2, "B")}}},
        ListCase{"a_non_number_score_is_an_empty_row", "1.1,x:1_A;2.2,2:2_B;", {{1, fila("2", 2, 2, 2, "B")}}},
        ListCase{"bare_semicolons_are_empty_records", ";;4.5,1:1_D;", {{2, fila("4", 5, 1, 1, "D")}}},
        ListCase{"whole_garbage", "<html>502 Bad Gateway; nginx;</html>", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- one record ---

struct RecordCase {
    const char* name;
    const char* record;
    // nullopt means that the record must be refused as a whole; no half-filled row is expected.
    std::optional<FilaNivel> want;
};

class Record : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Record, ReadsOrRefuses) {
    auto got = leer_registro_nivel(GetParam().record);
    if (!GetParam().want) {
        // gtest evaluates the streamed text only when the check fails, and then got does hold a
        // value, so *got can be read there.
        EXPECT_FALSE(got) << GetParam().record << " should not read, but gave " << describir(*got);
        return;
    }
    // Must be an ASSERT: the next line reads *got, which is undefined when nothing was read.
    ASSERT_TRUE(got) << GetParam().record << " should read";
    EXPECT_EQ(*got, *GetParam().want) << describir(*got);
}

/// A case reads as its name in test listings and failures.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << std::string(c.name); }

// A record is id.background,score:plays_name with the separators in that order: "12.3,4.5:7_Name"
// is id 12, background 3, score 4.5 and 7 plays. The background runs from 1 to 5, so 0 and 6 are
// refused. An id holding & or = is refused because it would add fields to a form it is sent back
// in. The score must be a plain finite number: nan, inf and a leading blank are refused although
// the C library's number parsing accepts them.
INSTANTIATE_TEST_SUITE_P(
    Records, Record,
    ::testing::Values(
        RecordCase{"usual", "12.3,4.5:7_Name", fila("12", 3, 4.5, 7, "Name")},
        RecordCase{"zero_score", "7.1,0:1_x", fila("7", 1, 0, 1, "x")},
        RecordCase{"score_with_two_decimals", "7.5,4.33:1000_Big", fila("7", 5, 4.33, 1000, "Big")},
        RecordCase{"letters_in_the_id", "ab12.2,1:1_N", fila("ab12", 2, 1, 1, "N")},
        RecordCase{"no_dot", "123,4:7_N", std::nullopt},
        RecordCase{"no_comma", "12.34:7_N", std::nullopt},
        RecordCase{"no_colon", "12.3,47_N", std::nullopt},
        RecordCase{"no_underscore", "12.3,4:7N", std::nullopt},
        RecordCase{"separators_out_of_order", "12.3:4,7_N", std::nullopt},
        RecordCase{"underscore_inside_the_id", "1_2.3,4:7_N", std::nullopt},
        RecordCase{"nothing_after_the_dot", "12.", std::nullopt},
        RecordCase{"comma_right_after_the_dot", "12.,4:7_N", std::nullopt},
        RecordCase{"background_zero", "12.0,4:7_N", std::nullopt},
        RecordCase{"background_six", "12.6,4:7_N", std::nullopt},
        RecordCase{"background_a_letter", "12.x,4:7_N", std::nullopt},
        RecordCase{"empty_id", ".3,4:7_N", std::nullopt},
        RecordCase{"id_that_would_break_the_form", "1&x=2.3,4:7_N", std::nullopt},
        RecordCase{"empty_score", "12.3,:7_N", std::nullopt},
        RecordCase{"score_a_word", "12.3,abc:7_N", std::nullopt},
        RecordCase{"score_two_dots", "12.3,4.5.6:7_N", std::nullopt},
        RecordCase{"score_with_blank", "12.3, 4:7_N", std::nullopt},
        RecordCase{"score_not_a_number", "12.3,nan:7_N", std::nullopt},
        RecordCase{"score_infinite", "12.3,inf:7_N", std::nullopt},
        RecordCase{"negative_plays", "12.3,4:-7_N", std::nullopt},
        RecordCase{"empty_plays", "12.3,4:_N", std::nullopt},
        RecordCase{"plays_a_word", "12.3,4:x_N", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmptyRow, IsWhatTheBrowserShowsForNoLevel) {
    // The list tests compare with FilaNivel{} and would follow any change of its defaults without
    // failing. The values themselves are pinned only here.
    FilaNivel f;
    EXPECT_TRUE(f.vacia);
    EXPECT_EQ(f.nombre, "Not Created");
    EXPECT_EQ(f.id, "???");
    EXPECT_EQ(f.fondo, 0);
    EXPECT_EQ(f.puntuacion, FilaNivel::ninguno);
    EXPECT_EQ(f.jugado, FilaNivel::ninguno);
    // Starts from eight filled rows, since clearing rows that are already empty would prove
    // nothing.
    PaginaNiveles filas = leer_lista_niveles(records(8));
    var_recibir_niveles(filas);
    for (const FilaNivel& r : filas) EXPECT_EQ(r, FilaNivel{}) << "var_recibir_niveles left " << describir(r);
}

// --- download replies ---

struct CutCase {
    const char* name;
    const char* body;
    const char* text;
};

class DownloadCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(DownloadCut, TakesTheTextBetweenTheFirstTwoQuestionMarks) {
    EXPECT_EQ(texto_de_nivel(GetParam().body), GetParam().text) << "body " << GetParam().body;
}

/// A case reads as its name in test listings and failures.
void PrintTo(const CutCase& c, std::ostream* os) { *os << std::string(c.name); }

// The number of question marks decides. With none, the whole body is the level; with one, the text
// has a start but no end and comes out empty; with two or more, it is what lies between the first
// two, so "a?B?c?d" gives "B".
INSTANTIATE_TEST_SUITE_P(Bodies, DownloadCut,
                         ::testing::Values(CutCase{"between_marks", "x?ABC?y", "ABC"},
                                           CutCase{"no_mark_is_the_whole_body", "ABC", "ABC"},
                                           CutCase{"a_single_mark_is_empty", "x?ABC", ""},
                                           CutCase{"only_the_first_two_marks_count", "a?B?c?d", "B"},
                                           CutCase{"marks_at_both_ends", "?ABC?", "ABC"},
                                           CutCase{"two_marks_together", "??", ""},
                                           CutCase{"empty_body", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- upload replies ---

struct VerdictCase {
    const char* name;
    const char* body;
    VeredictoEnvio want;
};

class UploadVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(UploadVerdict, CountsCapitalOs) { EXPECT_EQ(veredicto_envio(GetParam().body), GetParam().want) << GetParam().body; }

/// A case reads as its name in test listings and failures.
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << std::string(c.name); }

// Exactly one capital O means saved and exactly four mean refused, wherever they stand; other
// counts give ninguno. "OK 15" has one. "OOOO name too long" has four, because the small o's do
// not count, but one more capital in that message would make five and lose the refusal.
INSTANTIATE_TEST_SUITE_P(Bodies, UploadVerdict,
                         ::testing::Values(VerdictCase{"one_O", "OK 15", VeredictoEnvio::guardado},
                                           VerdictCase{"four_Os", "OOOO name too long", VeredictoEnvio::rechazado},
                                           VerdictCase{"four_Os_apart", "O.O.O.O", VeredictoEnvio::rechazado},
                                           VerdictCase{"two_Os", "OO", VeredictoEnvio::ninguno},
                                           VerdictCase{"three_Os", "OOO", VeredictoEnvio::ninguno},
                                           VerdictCase{"five_Os", "OOOOO", VeredictoEnvio::ninguno},
                                           VerdictCase{"lower_case_does_not_count", "ok", VeredictoEnvio::ninguno},
                                           VerdictCase{"empty", "", VeredictoEnvio::ninguno}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
