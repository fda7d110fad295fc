// INTERIM: a minimal ini reader/writer so the time base and SMPC build and test
// before the real profile module lands on main. Delete this file at that merge.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/profile.h"

std::string szInifilePath = "torvane.ini";

namespace {
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    // A string of only spaces, tabs and line breaks has no first non-blank character, so it trims
    // to an empty string.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}
bool same(const std::string& a, const char* b) {
    std::string bb(b);
    if (a.size() != bb.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(bb[i]))) return false;
    return true;
}
std::vector<std::string> lines_of(const std::string& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    // A file that is missing or cannot be opened gives no lines, so reads return the default and a
    // write starts a new file.
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}
// Finds the key's line inside the section; returns -1, and the section's end line.
long find_key(const std::vector<std::string>& lines, const char* section, const char* key, long& section_end) {
    bool in = false;
    section_end = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string t = trim(lines[i]);
        if (!t.empty() && t[0] == '[') {
            size_t e = t.find(']');
            in = e != std::string::npos && same(trim(t.substr(1, e - 1)), section);
            if (in) section_end = static_cast<long>(i) + 1;
            continue;
        }
        if (!in) continue;
        // Blank and comment lines also move the section end. For "[a]","x=1","","[b]", the end is
        // 3, so a new key goes just before "[b]".
        section_end = static_cast<long>(i) + 1;
        size_t eq = t.find('=');
        // Only the first matching key in the first matching section counts.
        if (eq != std::string::npos && same(trim(t.substr(0, eq)), key)) return static_cast<long>(i);
    }
    return -1;
}
}  // namespace

uint32_t profile_get_int(const char* section, const char* key, int def, const std::string& file) {
    auto lines = lines_of(file);
    long end;
    long k = find_key(lines, section, key, end);
    if (k < 0) return static_cast<uint32_t>(def);
    std::string v = trim(lines[k].substr(lines[k].find('=') + 1));
    if (v.empty()) return static_cast<uint32_t>(def);
    // strtol reads the leading digits: "12abc" gives 12 and "abc" gives 0. "-1" becomes 0xFFFFFFFF
    // through the cast.
    return static_cast<uint32_t>(std::strtol(v.c_str(), nullptr, 10));
}

bool profile_write_string(const char* section, const char* key, const char* value, const std::string& file) {
    auto lines = lines_of(file);
    long end;
    long k = find_key(lines, section, key, end);
    if (k >= 0) {
        // The line is rebuilt from the caller's spelling of the key, with no spaces around '='.
        if (value) lines[k] = std::string(key) + "=" + value;
        else lines.erase(lines.begin() + k);
    } else if (value) {
        if (end < 0) {
            lines.push_back(std::string("[") + section + "]");
            // The end is set past the new header, so the key follows it directly.
            end = static_cast<long>(lines.size());
        }
        lines.insert(lines.begin() + end, std::string(key) + "=" + value);
    } else {
        return true;
    }
    std::ofstream out(file, std::ios::trunc);
    if (!out) return false;
    for (auto& l : lines) out << l << "\n";
    return static_cast<bool>(out);
}
