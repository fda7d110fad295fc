/*
 * Opens files named in the ini file under the profile path, measures and reads them, and parses
 * the "hex=file" lines of list sections.
 */
#include "bus/files.h"

#include <sys/stat.h>

#include "host/files.h"
#include "host/profile.h"

FILE* bus_open_read(const std::string& name, bool* refused) {
    if (refused) *refused = false;
    // Refused was cleared first, so an empty name yields nullptr without counting as a refusal.
    if (name.empty()) return nullptr;
    return file_fopen_read(profile_path(name), refused);
}

uint64_t bus_file_size(FILE* f) {
    struct stat st {};
    if (::fstat(fileno(f), &st) != 0 || st.st_size < 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

size_t bus_read(FILE* f, uint8_t* to, size_t n) {
    size_t done = 0;
    while (done < n) {
        size_t r = std::fread(to + done, 1, n - done, f);
        // Zero means end of file or an error; either ends the loop, so a count below n tells the
        // caller the file ran short.
        if (r == 0) break;
        done += r;
    }
    return done;
}

namespace {
bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool bus_parse_line(const std::string& line, int digits, uint32_t& value, std::string& file) {
    size_t i = 0, n = line.size();
    while (i < n && space(line[i])) ++i;
    size_t start = i;
    uint32_t v = 0;
    while (i < n && i - start < size_t(digits) && hex(line[i]) >= 0) v = v << 4 | uint32_t(hex(line[i++]));
    // Fails with no digits, at the end of the line, or when the digit limit is hit before '=':
    // with digits 4, "12345=a" stops at '5'.
    if (i == start || i >= n || line[i] != '=') return false;
    ++i;
    while (i < n && space(line[i])) ++i;
    size_t end = i;
    while (end < n && !space(line[end])) ++end;
    if (end == i) return false;
    value = v;
    file = line.substr(i, end - i);
    return true;
}
