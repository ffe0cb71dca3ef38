// Fuzzes the settings reader: whatever a damaged comandos.ini holds, a value the game writes reads
// back after the file is closed and opened again, and rewriting it changes nothing more.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "check.h"
#include "engine/files.h"
#include "engine/ini.h"

namespace {

// One folder for the whole run, in memory where the system has it, so that a file costs little.
const engine::WorkDir& dir() {
    static const engine::WorkDir d = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        return engine::WorkDir((base / ("korbo-fuzz-settings-" + std::to_string(::getpid()))).string());
    }();
    return d;
}

std::string file_bytes(const char* name) { return dir().read(name).value_or(""); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input is the file; its last line, if short, also gives the text the game writes.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string value = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    if (value.size() > 40) value.resize(40);
    {
        std::FILE* f = std::fopen(dir().full("comandos.ini").c_str(), "wb");
        if (!f) return 0;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    double number = static_cast<double>(size) / 7.0;
    {
        engine::IniFile ini(dir(), "comandos.ini");
        FUZZ_CHECK(ini.existed(), "the file just written is there");
        (void)ini.read_string("opciones", "nombre", "");
        (void)ini.read_real("opciones", "enemigos", 2);
        ini.write_string("fuzz", "texto", value);
        ini.write_real("fuzz", "numero", number);
        if (!ini.close()) return 0;
    }
    const std::string first = file_bytes("comandos.ini");
    {
        engine::IniFile ini(dir(), "comandos.ini");
        FUZZ_CHECK(ini.read_real("fuzz", "numero", -1) == number, "a number written reads back");
        const std::string back = ini.read_string("fuzz", "texto", "(missing)");
        // A text with a quote or a line break cannot be one line of the file; all else reads back.
        if (value.find_first_of("\"\r\n") == std::string::npos && value.find_first_not_of(" \t") == 0 &&
            value.find_last_not_of(" \t") == value.size() - 1)
            FUZZ_CHECK(back == value, "a text written reads back");
        ini.write_string("fuzz", "texto", back);
        ini.write_real("fuzz", "numero", number);
        ini.close();
    }
    FUZZ_CHECK(file_bytes("comandos.ini") == first, "writing the same values again changes nothing");
    return 0;
}
