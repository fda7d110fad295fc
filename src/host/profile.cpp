// The ini file: private-profile reads and writes on a plain text file.
//
// The file is read whole at every call (it is small and read rarely). A line is a
// section header "[name]", a "key=value" entry, a comment (first non-blank character
// ';' or '#') or anything else, which reads keep but never match. Writes change only the
// line of the key they name, keep every other byte of the file, and replace the file
// through a temporary file and a rename, so a reader never sees half a file (in a
// directory we may not write in, the file is written over in place). A link is written
// through to the file it names, whose permissions stay. A read-only file is never
// written: its keys are left out and that is said once on the console. An ini name that
// is no regular file (a FIFO) is never opened: it reads as a missing file, is never
// written, and is said once on the console.
#include "host/profile.h"
#include "host/console.h"
#include "host/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

std::string szInifilePath = "torvane.ini";

namespace {

// Reads and writes of the one file are serialised, so a write never loses another's.
std::mutex profile_lock;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool same_name(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// One line of the file as it was read, with its own line end (empty on a last line
// without one), so that a rewrite keeps the bytes of every line it does not change.
struct Line {
    std::string text;
    std::string end;
};

enum class Kind { Blank, Comment, Section, Entry, Other };

struct Parsed {
    Kind kind;
    std::string name;   // section name or key, trimmed
    std::string value;  // entry value, trimmed
};

Parsed parse(const std::string& text) {
    // A file saved by an editor that marks UTF-8 starts with a byte order mark: it is
    // no part of the first line's text.
    static const char bom[] = "\xEF\xBB\xBF";
    std::string t = trim(text.compare(0, 3, bom) == 0 ? text.substr(3) : text);
    if (t.empty()) return {Kind::Blank, {}, {}};
    if (t[0] == ';' || t[0] == '#') return {Kind::Comment, {}, {}};
    if (t[0] == '[') {
        size_t close = t.find(']');
        if (close != std::string::npos) return {Kind::Section, trim(t.substr(1, close - 1)), {}};
        return {Kind::Other, {}, {}};
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos) return {Kind::Other, t, {}};
    return {Kind::Entry, trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
}

// The name of an ini file that was refused (a FIFO, a directory): it is read at every
// call, and said once.
std::string refused_said;

// Reads the file into lines; false (errno set) when it cannot be opened or read.
bool read_lines(const std::string& file, std::vector<Line>& lines) {
    const FileOpen f = file_open_read(file, false);
    if (f.refused && refused_said != file) {
        file_report_refused(file, f.mode);
        refused_said = file;
    }
    if (!f) {
        errno = f.error;
        return false;
    }
    if (refused_said == file) refused_said.clear();
    std::string all;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(f.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(f.fd);
            errno = error;
            return false;
        }
        if (n == 0) break;
        all.append(chunk, size_t(n));
    }
    ::close(f.fd);
    size_t pos = 0;
    while (pos < all.size()) {
        size_t nl = all.find('\n', pos);
        Line l;
        if (nl == std::string::npos) {
            l.text = all.substr(pos);
            pos = all.size();
        } else {
            size_t end = nl;
            if (end > pos && all[end - 1] == '\r') --end;
            l.text = all.substr(pos, end - pos);
            l.end = all.substr(end, nl + 1 - end);
            pos = nl + 1;
        }
        lines.push_back(std::move(l));
    }
    return true;
}

// Finds the first section of that name: the index of its header line, or npos.
size_t find_section(const std::vector<Line>& lines, const char* section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        Parsed p = parse(lines[i].text);
        if (p.kind == Kind::Section && same_name(p.name, section)) return i;
    }
    return std::string::npos;
}

// Walks the lines of the first section of that name, from the line after its header to
// the next header, calling visit(index, parsed line) until it returns true. Returns the
// header's index, or npos when there is no such section.
template <class Visit>
size_t walk_section(const std::vector<Line>& lines, const char* section, Visit visit) {
    const size_t s = find_section(lines, section);
    if (s == std::string::npos) return s;
    for (size_t i = s + 1; i < lines.size(); ++i) {
        const Parsed p = parse(lines[i].text);
        if (p.kind == Kind::Section || visit(i, p)) break;
    }
    return s;
}

// Whether a parsed line is the entry of that key.
bool is_entry(const Parsed& p, const char* key) { return p.kind == Kind::Entry && same_name(p.name, key); }

// Looks a key up; false when the file, the section or the key is missing.
bool lookup(const char* section, const char* key, const std::string& file, std::string& value) {
    std::vector<Line> lines;
    if (!read_lines(file, lines)) return false;
    bool found = false;
    walk_section(lines, section, [&](size_t, const Parsed& p) {
        if (is_entry(p, key)) {
            value = p.value;
            found = true;
        }
        return found;
    });
    return found;
}

std::string unquote(const std::string& v) {
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
    return v;
}

// The name of a read-only ini file whose keys were left out: said once, until a write
// to it goes through again.
std::string read_only_said;

// Replaces the file with the lines: a temporary file beside the file a link names,
// with its permissions, then a rename; in place where no temporary file can be made.
// A read-only file is kept as the user marked it: not written, said once, and no
// failure of the caller's (so each key's writer adds no line of its own).
bool replace_file(const std::string& file, const std::vector<Line>& lines) {
    std::string body;
    for (const Line& l : lines) body += l.text + l.end;
    const FileReplace r = file_save(file, body.data(), body.size());
    if (r.read_only) {
        if (read_only_said != file) con.print("<Caution> ini keys not written: %s is read-only\n", file.c_str());
        read_only_said = file;
        return true;
    }
    if (r && read_only_said == file) read_only_said.clear();
    return bool(r);
}

}  // namespace

uint32_t profile_get_int(const char* section, const char* key, int def, const std::string& file) {
    std::string v;
    {
        std::lock_guard<std::mutex> g(profile_lock);
        if (!lookup(section, key, file, v)) return static_cast<uint32_t>(def);
    }
    v = unquote(v);
    if (v.empty()) return static_cast<uint32_t>(def);
    size_t i = 0;
    bool negative = false;
    if (v[i] == '-' || v[i] == '+') negative = v[i++] == '-';
    uint32_t n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) n = n * 10u + static_cast<uint32_t>(v[i] - '0');
    return negative ? 0u - n : n;
}

size_t profile_get_string(const char* section, const char* key, const char* def, char* out, size_t size,
                          const std::string& file) {
    if (size == 0 || !out) return 0;
    std::string v = profile_get_string(section, key, def, file);
    size_t n = v.size() < size - 1 ? v.size() : size - 1;
    std::memcpy(out, v.data(), n);
    out[n] = '\0';
    return n;
}

std::string profile_get_string(const char* section, const char* key, const char* def, const std::string& file) {
    std::string v;
    bool found;
    {
        std::lock_guard<std::mutex> g(profile_lock);
        found = lookup(section, key, file, v);
    }
    if (!found) return trim(def ? def : "");
    return unquote(v);
}

std::vector<std::string> profile_get_section(const char* section, const std::string& file) {
    std::vector<std::string> out;
    std::vector<Line> lines;
    std::lock_guard<std::mutex> g(profile_lock);
    if (!read_lines(file, lines)) return out;
    walk_section(lines, section, [&](size_t, const Parsed& p) {
        if (p.kind == Kind::Entry) out.push_back(p.name + "=" + p.value);
        else if (p.kind == Kind::Other) out.push_back(p.name);
        return false;
    });
    return out;
}

bool profile_write_string(const char* section, const char* key, const char* value, const std::string& file) {
    // A line break in a name or value would add lines of its own to the file.
    for (const char* t : {section, key, value})
        if (t && std::strpbrk(t, "\r\n")) return false;
    std::lock_guard<std::mutex> g(profile_lock);
    std::vector<Line> lines;
    bool exists = read_lines(file, lines);
    if (!exists && errno != ENOENT) return false;

    // New lines take the line end the file already uses.
    std::string nl = "\n";
    for (const Line& l : lines)
        if (!l.end.empty()) {
            nl = l.end;
            break;
        }
    std::string entry = value ? std::string(key) + "=" + value : std::string();

    size_t last_entry = 0, found = std::string::npos;  // the section's last non-blank line; the key's
    const size_t s = walk_section(lines, section, [&](size_t i, const Parsed& p) {
        if (is_entry(p, key)) found = i;
        else if (p.kind != Kind::Blank) last_entry = i;
        return found != std::string::npos;
    });
    if (s == std::string::npos) {
        if (!value) return true;  // nothing to delete: the file stays as it is
        if (!lines.empty() && lines.back().end.empty()) lines.back().end = nl;
        lines.push_back({std::string("[").append(section).append("]"), nl});
        lines.push_back({entry, nl});
        return replace_file(file, lines);
    }
    if (found != std::string::npos) {
        if (value) lines[found].text = entry;
        else lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found));
        return replace_file(file, lines);
    }
    if (!value) return true;  // deleting a key that is not there: no rewrite
    last_entry = std::max(last_entry, s);
    if (lines[last_entry].end.empty()) lines[last_entry].end = nl;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last_entry + 1), Line{entry, nl});
    return replace_file(file, lines);
}

std::string profile_path(const std::string& name) {
    std::string p = name;
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}
