// INI parsing and writing: [section] lines, key=value lines, texts in double quotes.
#include "engine/ini.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

IniFile::IniFile(const WorkDir& dir, std::string name) : dir_(dir), name_(std::move(name)) {
    auto text = dir_.read(name_);
    if (!text) return;
    existed_ = true;
    std::string section;
    std::string_view rest = *text;
    while (!rest.empty()) {
        size_t nl = rest.find('\n');
        std::string_view line = trim(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            if (close != std::string_view::npos) section = std::string(trim(line.substr(1, close - 1)));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos || section.empty()) continue;  // damaged line: skipped
        std::string_view key = trim(line.substr(0, eq));
        if (key.empty()) continue;
        std::string_view raw = trim(line.substr(eq + 1));
        std::string_view value = unquote(raw);
        set(section, key, std::string(value), value.size() != raw.size());
    }
    dirty_ = false;
}

const IniFile::Entry* IniFile::find(std::string_view section, std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.section == section && e.key == key) return &e;
    return nullptr;
}

void IniFile::set(std::string_view section, std::string_view key, std::string value, bool quoted) {
    for (Entry& e : entries_) {
        if (e.section == section && e.key == key) {
            if (e.value != value || e.quoted != quoted) dirty_ = true;
            e.value = std::move(value);
            e.quoted = quoted;
            return;
        }
    }
    // Keep a section's keys together: insert after the section's last key.
    size_t at = entries_.size();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].section == section) at = i + 1;
    entries_.insert(entries_.begin() + static_cast<long>(at),
                    Entry{std::string(section), std::string(key), std::move(value), quoted});
    dirty_ = true;
}

bool IniFile::key_exists(std::string_view section, std::string_view key) const { return find(section, key); }

double IniFile::read_real(std::string_view section, std::string_view key, double def) const {
    const Entry* e = find(section, key);
    if (!e) return def;
    std::string_view v = trim(e->value);
    double out = 0;
    auto res = std::from_chars(v.data(), v.data() + v.size(), out);
    if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size() || !std::isfinite(out)) return def;
    return out;
}

std::string IniFile::read_string(std::string_view section, std::string_view key, std::string_view def) const {
    const Entry* e = find(section, key);
    return e ? e->value : std::string(def);
}

std::string IniFile::format_number(double v) {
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
    std::string_view section;
    bool first = true;
    for (const Entry& e : entries_) {
        if (first || e.section != section) {
            if (!first) out += '\n';
            out += '[' + e.section + "]\n";
            section = e.section;
            first = false;
        }
        out += e.key + '=';
        out += e.quoted ? '"' + e.value + '"' : e.value;
        out += '\n';
    }
    return out;
}

bool IniFile::close() {
    if (!dirty_) return true;
    dirty_ = false;
    return dir_.write_atomic(name_, render());
}

}  // namespace engine

