// Store pages from the build settings or the environment.
#include "shell/tiendas.h"

#include <cstdlib>

#ifndef KORBO_STORE_URL
// Picks each store address at run time: an environment variable wins over the value compiled in,
// and a build that defines none falls back to an empty string.
#define KORBO_STORE_URL ""
#endif
#ifndef KORBO_STORE_URL_PLIMZO
#define KORBO_STORE_URL_PLIMZO ""
#endif
#ifndef KORBO_STORE_URL_OTHER
#define KORBO_STORE_URL_OTHER ""
#endif

namespace {

std::string ajuste(const char* variable, const char* de_la_build) {
    const char* v = std::getenv(variable);
    // A variable that is set but empty counts as unset.
    return v && *v ? std::string(v) : std::string(de_la_build);
}

}  // namespace

std::string tienda_propia() { return ajuste("KORBO_STORE_URL", KORBO_STORE_URL); }
std::string tienda_plimzo() { return ajuste("KORBO_STORE_URL_PLIMZO", KORBO_STORE_URL_PLIMZO); }
std::string tienda_otro_juego() { return ajuste("KORBO_STORE_URL_OTHER", KORBO_STORE_URL_OTHER); }
