// The language code of the environment.
#include "engine/platform.h"

#include <cctype>
#include <cstdlib>

namespace engine {

// Tries LC_ALL, then LC_MESSAGES, then LANG, and takes the first that starts with two letters,
// lowercased: "pt_BR" gives "pt". "C", empty or unset values are passed over.
std::string Platform::environment_language() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && std::isalpha(static_cast<unsigned char>(v[0])) && std::isalpha(static_cast<unsigned char>(v[1]))) {
            std::string code{static_cast<char>(std::tolower(v[0])), static_cast<char>(std::tolower(v[1]))};
            if (code != "c") return code;
        }
    }
    return "en";
}

}  // namespace engine
