// Fuzzes the game's readers of the level server's replies: every row shown is one the list's own
// rules allow, a row read from a record reads the same once written back, and a level text comes
// from inside the body.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "community/respuestas_servidor.h"

namespace {

bool letters_and_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

std::string number_text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

void check_row(const FilaNivel& f) {
    if (f.vacia) {
        FUZZ_CHECK(f == FilaNivel{}, "an empty row is the empty row");
        return;
    }
    FUZZ_CHECK(letters_and_digits(f.id), "an id is letters and digits");
    FUZZ_CHECK(f.fondo >= 1 && f.fondo <= 5, "a background is 1 to 5");
    FUZZ_CHECK(std::isfinite(f.puntuacion) && f.puntuacion >= 0, "a score is a number of 0 or more");
    FUZZ_CHECK(std::isfinite(f.jugado) && f.jugado >= 0, "a play count is a number of 0 or more");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    for (const FilaNivel& f : leer_lista_niveles(body)) check_row(f);

    // Every record of the body, as the list reads them: what reads is exactly one record's form.
    std::size_t from = 0, end;
    while ((end = body.find(';', from)) != std::string_view::npos) {
        const std::string_view record = body.substr(from, end - from);
        from = end + 1;
        auto row = leer_registro_nivel(record);
        if (!row) continue;
        check_row(*row);
        const std::size_t dot = record.find('.');
        FUZZ_CHECK(record.substr(dot + 1, 1) == std::to_string(row->fondo) && row->id == record.substr(0, dot),
                   "the id is what comes before the dot and the background the digit right after it");
        const std::string again = row->id + "." + std::to_string(row->fondo) + "," + number_text(row->puntuacion) + ":" +
                                  number_text(row->jugado) + "_" + row->nombre;
        auto reread = leer_registro_nivel(again);
        FUZZ_CHECK(reread && *reread == *row, "a row written back as a record reads the same");
    }

    const std::string level = texto_de_nivel(body);
    FUZZ_CHECK(body.find(level) != std::string_view::npos, "the level text lies within the body");
    if (body.find('?') != std::string_view::npos) FUZZ_CHECK(level.find('?') == std::string::npos, "between two marks");
    (void)veredicto_envio(body);
    return 0;
}
