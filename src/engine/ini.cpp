// INI parsing and writing: [section] lines, key=value lines, texts in double quotes.
#include "engine/ini.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Loads an INI file into sections and entries at construction, serves reads and writes from
// memory, and saves the whole text through write_atomic on close when something changed. Sections
// and keys keep their order of first appearance in lists, and a hash table beside each list holds
// positions into it. Those positions go stale if a list is reordered or erased from, so additions
// must go through section_named and put, which update both. Comments and damaged lines are not
// stored and are therefore absent from a rewritten file.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Only the outer pair goes, so quotes within a text survive; a lone quote is left alone.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

uint32_t hash_of(std::string_view name) { return static_cast<uint32_t>(std::hash<std::string_view>{}(name)); }

// The position of `name` among `items` (each with a name given by `name_of`), or -1.
template <typename Index, typename Items, typename NameOf>
long find_in(const Index& index, const Items& items, NameOf name_of, std::string_view name, uint32_t hash) {
    if (index.slots.empty()) return -1;
    // Masking replaces a remainder and needs a power-of-two size, which insert_into keeps by
    // starting at 16 and doubling.
    const size_t mask = index.slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        uint64_t slot = index.slots[i];
        // An empty slot proves the name absent. The table is at most half full, so the search
        // always meets one.
        if (slot == 0) return -1;
        size_t pos = static_cast<uint32_t>(slot) - 1;
        if (slot >> 32 == hash && name_of(items[pos]) == name) return static_cast<long>(pos);
    }
}

template <typename Index>
void place(Index& index, uint32_t hash, size_t pos) {
    const size_t mask = index.slots.size() - 1;
    size_t i = hash & mask;
    while (index.slots[i] != 0) i = (i + 1) & mask;
    // The hash fills the upper half and the position plus one the lower, so that 0 can mean empty:
    // hash 0x12 and position 3 give 0x1200000004.
    index.slots[i] = static_cast<uint64_t>(hash) << 32 | (pos + 1);
}

// Records that items[pos] is named with `hash`; the table doubles when half full.
template <typename Index>
void insert_into(Index& index, uint32_t hash, size_t pos) {
    // With 16 slots the ninth insertion gives 18 > 16 and grows the table to 32. The stored hashes
    // are enough to place the old slots again.
    if ((index.used + 1) * 2 > index.slots.size()) {
        std::vector<uint64_t> old = std::move(index.slots);
        index.slots.assign(std::max<size_t>(16, old.size() * 2), 0);
        for (uint64_t slot : old)
            if (slot != 0) place(index, static_cast<uint32_t>(slot >> 32), static_cast<uint32_t>(slot) - 1);
    }
    place(index, hash, pos);
    ++index.used;
}

const auto entry_key = [](const auto& e) -> std::string_view { return e.key; };
const auto section_name = [](const auto& s) -> std::string_view { return s.name; };

}  // namespace

IniFile::IniFile(const WorkDir& dir, std::string name) : dir_(dir), name_(std::move(name)) {
    auto text = dir_.read(name_);
    if (!text) return;
    existed_ = true;
    std::string_view rest = *text;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of the first line.
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    std::string section;
    Section* current = nullptr;  // found when the section's first key arrives
    while (!rest.empty()) {
        size_t nl = rest.find('\n');
        std::string_view line = trim(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            // Without a closing bracket the line is ignored and later keys still belong to the
            // previous section.
            if (close != std::string_view::npos) {
                section = std::string(trim(line.substr(1, close - 1)));
                current = nullptr;
            }
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos || section.empty()) continue;  // damaged line: skipped
        std::string_view key = trim(line.substr(0, eq));
        if (key.empty()) continue;
        std::string_view raw = trim(line.substr(eq + 1));
        std::string_view value = unquote(raw);
        // Sections are added only while current is null, so the pointer is never held across a
        // change to the list.
        if (!current) current = &section_named(section);
        // The lengths differ just when quotes were stripped, which records that they must be
        // written back. A repeated key keeps its first place and takes the last value.
        put(*current, key, std::string(value), value.size() != raw.size());
    }
    // put marks the file dirty while loading, but what was just read needs no saving.
    dirty_ = false;
}

IniFile::Section& IniFile::section_named(std::string_view name) {
    uint32_t h = hash_of(name);
    long at = find_in(section_index_, sections_, section_name, name, h);
    if (at >= 0) return sections_[static_cast<size_t>(at)];
    Section& s = sections_.emplace_back();
    s.name = std::string(name);
    insert_into(section_index_, h, sections_.size() - 1);
    return s;
}

const IniFile::Entry* IniFile::find(std::string_view section, std::string_view key) const {
    long s = find_in(section_index_, sections_, section_name, section, hash_of(section));
    if (s < 0) return nullptr;
    const Section& sec = sections_[static_cast<size_t>(s)];
    long k = find_in(sec.index, sec.entries, entry_key, key, hash_of(key));
    return k < 0 ? nullptr : &sec.entries[static_cast<size_t>(k)];
}

void IniFile::set(std::string_view section, std::string_view key, std::string value, bool quoted) {
    put(section_named(section), key, std::move(value), quoted);
}

void IniFile::put(Section& sec, std::string_view key, std::string value, bool quoted) {
    uint32_t h = hash_of(key);
    long at = find_in(sec.index, sec.entries, entry_key, key, h);
    if (at < 0) {
        sec.entries.push_back({std::string(key), std::move(value), quoted});
        insert_into(sec.index, h, sec.entries.size() - 1);
        dirty_ = true;
        return;
    }
    Entry& e = sec.entries[static_cast<size_t>(at)];
    // Storing the same value again does not mark the file dirty, so close can skip the write.
    if (e.value != value || e.quoted != quoted) dirty_ = true;
    e.value = std::move(value);
    e.quoted = quoted;
}

bool IniFile::key_exists(std::string_view section, std::string_view key) const { return find(section, key); }

double IniFile::read_real(std::string_view section, std::string_view key, double def) const {
    const Entry* e = find(section, key);
    if (!e) return def;
    std::string_view v = trim(e->value);
    double out = 0;
    auto res = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole text must be one finite number: 12abc, inf and an empty value all give def.
    if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size() || !std::isfinite(out)) return def;
    return out;
}

std::string IniFile::read_string(std::string_view section, std::string_view key, std::string_view def) const {
    const Entry* e = find(section, key);
    return e ? e->value : std::string(def);
}

std::string IniFile::format_number(double v) {
    // Whole numbers are written without a point or exponent, 3.0 as 3, and the limit keeps the
    // cast in range. Other values get the shortest text that reads back as the same double, such
    // as 2.5.
    if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e15) {
        return std::to_string(static_cast<long long>(v));
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

void IniFile::write_real(std::string_view section, std::string_view key, double value) {
    set(section, key, format_number(value), false);
}

void IniFile::write_string(std::string_view section, std::string_view key, std::string_view value) {
    std::string clean(value);
    for (char& c : clean)
        if (c == '\n' || c == '\r') c = ' ';  // one line per key
    set(section, key, clean, true);
}

std::string IniFile::render() const {
    std::string out;
    bool first = true;
    for (const Section& sec : sections_) {
        if (sec.entries.empty()) continue;
        if (!first) out += '\n';
        first = false;
        out += '[' + sec.name + "]\n";
        for (const Entry& e : sec.entries) {
            out += e.key;
            out += '=';
            // Quotes protect leading and trailing spaces, which trim would remove on the next
            // load.
            if (e.quoted) out += '"';
            out += e.value;
            if (e.quoted) out += '"';
            out += '\n';
        }
    }
    return out;
}

bool IniFile::close() {
    // Nothing changed, so the file is left untouched and this counts as success.
    if (!dirty_) return true;
    dirty_ = false;
    return dir_.write_atomic(name_, render());
}

}  // namespace engine

