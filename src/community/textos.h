// A message in the game's five languages, picked by the device's language code.
#pragma once

#include <string>
#include <string_view>

struct Textos {
    const char* es;
    const char* pt;
    const char* it;
    const char* fr;
    const char* otro;  ///< English, for every other language code
};

/// The text for a two-letter language code ("es", "pt", "it", "fr"; anything else gets `otro`).
inline std::string en_idioma(const Textos& t, std::string_view idioma) {
    if (idioma == "es") return t.es;
    if (idioma == "pt") return t.pt;
    if (idioma == "it") return t.it;
    if (idioma == "fr") return t.fr;
    return t.otro;
}
