// The tuning table's listing: its entries for the dump and the script, and their descriptions.
#include "state/tuning.h"

#include <string>

#include "state/globales.h"

namespace {

void visitar(engine::FieldVisitor& v, std::string_view nombre, double& x) { v.field(nombre, x); }
void visitar(engine::FieldVisitor& v, std::string_view nombre, int& x) { v.field(nombre, x); }
void visitar(engine::FieldVisitor& v, std::string_view nombre, FilaDanio& f) {
    std::string n(nombre);
    v.field(n + ".normal", f.normal);
    v.field(n + ".acorazado", f.acorazado);
    v.field(n + ".blindado", f.blindado);
    v.field(n + ".protegido", f.protegido);
}

}  // namespace

void Tuning::fields(engine::FieldVisitor& v) {
#define KORBO_TUNING_FIELD(type, name, value, unit, description) visitar(v, #name, name);
    KORBO_TUNING(KORBO_TUNING_FIELD)
#undef KORBO_TUNING_FIELD
}

const std::vector<EntradaTuning>& entradas_tuning() {
    static const std::vector<EntradaTuning> entradas{
#define KORBO_TUNING_ENTRY(type, name, value, unit, description) {#name, unit, description},
        KORBO_TUNING(KORBO_TUNING_ENTRY)
#undef KORBO_TUNING_ENTRY
    };
    return entradas;
}

Tuning& tuning(engine::Game& game) { return globales(game).tuning; }
const Tuning& tuning(const engine::Game& game) { return globales(game).tuning; }
