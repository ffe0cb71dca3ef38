// The settings file: opened, read or written, and closed on every access.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files.h"

namespace engine {

/// One access to an INI file. Opening reads the file (a missing or damaged one reads as empty);
/// writes take effect when the access is closed, by an atomic rewrite of the whole file.
/// There is no cached copy between accesses.
class IniFile {
public:
    IniFile(const WorkDir& dir, std::string name);
    ~IniFile() { close(); }
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    /// Whether the file was there when opened.
    bool existed() const { return existed_; }

    /// A number; a missing key or a value that is not a number gives `def`.
    double read_real(std::string_view section, std::string_view key, double def) const;
    /// A text; a missing key gives `def`. Numbers read as their text.
    std::string read_string(std::string_view section, std::string_view key, std::string_view def) const;
    bool key_exists(std::string_view section, std::string_view key) const;

    void write_real(std::string_view section, std::string_view key, double value);
    void write_string(std::string_view section, std::string_view key, std::string_view value);

    /// Writes the file if anything changed. Returns false when that write failed.
    bool close();

    /// How a number is written: whole numbers without decimals, others in their shortest exact form.
    static std::string format_number(double v);

private:
    struct Entry {
        std::string key, value;
        bool quoted = false;  ///< texts are written in double quotes
    };
    // From a name to its position in a vector, by open addressing: one flat table keeps even a
    // damaged file of a million keys quick to read, where a node per key would not be.
    struct NameIndex {
        std::vector<uint64_t> slots;  ///< the name's hash in the high half, position + 1 in the low; 0 = free
        size_t used = 0;
    };
    // A section's keys stay together, in the order they first appeared.
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        NameIndex index;
    };
    const Entry* find(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string value, bool quoted);
    Section& section_named(std::string_view name);
    void put(Section& section, std::string_view key, std::string value, bool quoted);
    std::string render() const;

    const WorkDir& dir_;
    std::string name_;
    std::vector<Section> sections_;  // in the order they first appeared
    NameIndex section_index_;
    bool existed_ = false;
    bool dirty_ = false;
};

}  // namespace engine
