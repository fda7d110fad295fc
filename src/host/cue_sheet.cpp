// The CUE sheet reader: one command per line, checked as it is read.
#include "host/cue_sheet.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace {

// One word of a line after split; begin and end let FILE rebuild an unquoted name that holds
// blanks from the original line text.
struct Word {
    std::string text;   // quotes removed
    size_t begin, end;  // where it stands in the line, quotes included
    bool quoted;
};

// Splits a line at blanks; a double-quoted word may hold blanks. False on a quote
// that is never closed.
bool split(std::string_view line, std::vector<Word>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        Word w{{}, i, i, line[i] == '"'};
        // A quoted word ends at its closing quote even if letters follow, so "b c"d gives the word
        // b c and then the word d; a quote inside an unquoted word is kept as a letter.
        if (w.quoted) {
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            w.text = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            w.text = std::string(line.substr(w.begin, i - w.begin));
        }
        w.end = i;
        words.push_back(std::move(w));
    }
    return true;
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A word as it may be shown on the console: short, printable.
std::string shown(const std::string& s) {
    // Keeps at most 24 characters and turns unprintable ones into '?', so a long or binary word
    // cannot flood or garble an error line.
    std::string out;
    for (char c : s.substr(0, 24)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    if (s.size() > 24) out += "...";
    return out;
}

// A decimal number of at most `max`; false for anything else (signs, blanks, overflow).
bool number(const std::string& s, unsigned max, unsigned& out) {
    // Nine digits at most keep v below one billion, which an unsigned holds without overflow, so
    // the max test is exact; leading zeros pass, "0099" reads as 99.
    if (s.empty() || s.size() > 9) return false;
    unsigned v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + unsigned(c - '0');
    }
    if (v > max) return false;
    out = v;
    return true;
}

// mm:ss:ff with seconds below 60 and frames below 75.
bool time_of(const std::string& s, uint32_t& frames) {
    // The second colon is looked for only after a first one; a third colon stays in the frame
    // field and fails there.
    size_t a = s.find(':'), b = a == std::string::npos ? a : s.find(':', a + 1);
    if (b == std::string::npos) return false;
    unsigned m, sec, f;
    // Minutes run to 99 in at most three characters, such as 099; "01:02:03" gives (1*60+2)*75+3 =
    // 4653 frames.
    if (!number(s.substr(0, a), 99, m) || a > 3 || !number(s.substr(a + 1, b - a - 1), 59, sec) ||
        !number(s.substr(b + 1), 74, f))
        return false;
    frames = (m * 60 + sec) * 75 + f;
    return true;
}

bool mode_of(const std::string& s, TrackMode& mode) {
    static const struct {
        const char* name;
        TrackMode mode;
    } modes[] = {
        {"AUDIO", TrackMode::audio},           {"MODE1/2048", TrackMode::mode1_2048},
        {"MODE1/2352", TrackMode::mode1_2352}, {"MODE2/2336", TrackMode::mode2_2336},
        {"MODE2/2352", TrackMode::mode2_2352},
    };
    // Compared after upper-casing, so "mode1/2352" is read as MODE1/2352.
    for (const auto& m : modes)
        if (upper(s) == m.name) {
            mode = m.mode;
            return true;
        }
    return false;
}

// Commands that say nothing the drive uses.
bool ignored(const std::string& cmd) {
    static const char* const names[] = {
        "REM",      "CATALOG",  "ISRC",    "TITLE",     "PERFORMER", "SONGWRITER", "CDTEXTFILE", "ARRANGER",
        "COMPOSER", "MESSAGE",  "DISC_ID", "GENRE",     "TOC_INFO1", "TOC_INFO2",  "UPC_EAN",    "SIZE_INFO",
    };
    // Matched exactly, so the caller passes the command already upper-cased.
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return cmd == n; });
}

// Reads a sheet line by line into a CueSheet, keeping the open track and the previous track of the
// same file so each INDEX can be checked against both; every refusal goes through fail, which
// fills the shared error string and returns false.
class Reader {
public:
    Reader(CueSheet& s, std::string& e) : sheet(s), error(e) {}

    bool line(unsigned number, std::string_view text);
    bool finish();

private:
    CueSheet& sheet;
    std::string& error;
    // Line number for messages; 0 means the message carries no line prefix.
    unsigned at = 0;           // line being read
    // -1 until the current track has read an INDEX, which allows its first one to be 00 or 01.
    int last_index = -1;       // number of the current track's last INDEX
    uint32_t last_time = 0;    // its time
    bool track_open = false;   // a track of the current file is being read
    bool file_has_track = false;
    // The previous track of the current file: its number and its last INDEX time.
    bool prev_in_file = false;
    unsigned prev_number = 0;
    uint32_t prev_last_time = 0;

    bool fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    bool close_track();
    bool close_file();
    bool file(const std::string_view text, const std::vector<Word>& w);
    bool track(const std::vector<Word>& w);
    bool index(const std::vector<Word>& w);
    bool gap(const std::vector<Word>& w, bool pre);
    bool flags(const std::vector<Word>& w);
};

// The message is cut to 255 characters, then prefixed with "line N: " unless at is 0.
bool Reader::fail(const char* fmt, ...) {
    char text[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    error = at ? "line " + std::to_string(at) + ": " + text : text;
    return false;
}

// Blames the track's own TRACK line, not the line being read, when INDEX 01 is missing, then
// records the track as the previous one of its file.
bool Reader::close_track() {
    if (!track_open) return true;
    track_open = false;
    const CueTrack& t = sheet.tracks.back();
    if (t.index1 < 0) {
        at = t.line;
        return fail("track %02u has no INDEX 01", unsigned(t.number));
    }
    prev_in_file = true;
    prev_number = t.number;
    prev_last_time = last_time;
    return true;
}

// Runs when the next FILE starts and at the end of the sheet; on the first FILE files is empty, so
// only the open-track check can apply.
bool Reader::close_file() {
    if (!close_track()) return false;
    if (!sheet.files.empty() && !file_has_track) {
        at = sheet.files.back().line;
        return fail("FILE %s has no TRACK", shown(sheet.files.back().name).c_str());
    }
    return true;
}

bool Reader::file(std::string_view text, const std::vector<Word>& w) {
    if (w.size() < 3) return fail("FILE takes a file name and a type (BINARY or MOTOROLA)");
    if (!close_file()) return false;
    // An unquoted name may hold blanks: it runs up to the type, the last word.
    std::string name = w[1].text;
    // With more than three words an unquoted name spans from its first word to the word before the
    // type: FILE my disc.bin BINARY gives "my disc.bin" with its original blanks; a quoted name
    // with extra words is refused.
    if (w.size() > 3) {
        if (w[1].quoted) return fail("FILE takes a file name and a type (BINARY or MOTOROLA)");
        name = std::string(text.substr(w[1].begin, w[w.size() - 2].end - w[1].begin));
    }
    std::string type = upper(w.back().text);
    if (type != "BINARY" && type != "MOTOROLA")
        return fail("file type %s is not read (BINARY or MOTOROLA)", shown(w.back().text).c_str());
    if (name.empty()) return fail("FILE has an empty name");
    // Backslashes become slashes, so dir\a.bin is stored as dir/a.bin.
    std::replace(name.begin(), name.end(), '\\', '/');
    sheet.files.push_back(CueFile{name, type == "MOTOROLA", at});
    file_has_track = false;
    prev_in_file = false;
    return true;
}

bool Reader::track(const std::vector<Word>& w) {
    if (sheet.files.empty()) return fail("TRACK comes before any FILE");
    if (w.size() != 3) return fail("TRACK takes a number and a mode");
    unsigned n;
    if (!number(w[1].text, 99, n) || n == 0)
        return fail("TRACK %s is not a number from 1 to 99", shown(w[1].text).c_str());
    TrackMode mode;
    if (!mode_of(w[2].text, mode))
        return fail("track mode %s is not read (AUDIO, MODE1/2048, MODE1/2352, MODE2/2336, MODE2/2352)",
                    shown(w[2].text).c_str());
    // Number and mode are checked before the previous track is closed, so a bad TRACK line is
    // reported at that line first.
    if (!close_track()) return false;
    if (sheet.tracks.empty() && n != 1) return fail("the first track is %02u, not 01", n);
    // Numbers rise by exactly one: after track 03 only 04 is accepted.
    if (!sheet.tracks.empty() && n != sheet.tracks.back().number + 1u)
        return fail("track %02u follows track %02u", n, unsigned(sheet.tracks.back().number));
    CueTrack t;
    t.number = uint8_t(n);
    t.mode = mode;
    // The track belongs to the FILE read most recently.
    t.file = unsigned(sheet.files.size() - 1);
    t.line = at;
    sheet.tracks.push_back(t);
    track_open = true;
    file_has_track = true;
    last_index = -1;
    last_time = 0;
    return true;
}

bool Reader::index(const std::vector<Word>& w) {
    if (!track_open) return fail("INDEX comes before any TRACK");
    if (w.size() != 3) return fail("INDEX takes a number and a time mm:ss:ff");
    unsigned n;
    if (!number(w[1].text, 99, n))
        return fail("INDEX %s is not a number from 0 to 99", shown(w[1].text).c_str());
    uint32_t frames;
    if (!time_of(w[2].text, frames)) return fail("%s is not a time mm:ss:ff", shown(w[2].text).c_str());
    CueTrack& t = sheet.tracks.back();
    // The first INDEX must be 00 or 01 and each later one exactly one more, so 01 followed by 03
    // and a first INDEX 02 are both refused.
    if (last_index < 0 ? n > 1 : n != unsigned(last_index) + 1) {
        if (last_index < 0) return fail("track %02u starts with INDEX %02u, not 00 or 01", unsigned(t.number), n);
        return fail("INDEX %02u follows INDEX %02u", n, unsigned(last_index));
    }
    // Times within a track may repeat but never fall.
    if (last_index >= 0 && frames < last_time)
        return fail("INDEX %02u at %s lies before INDEX %02u at %s", n, cue_time(frames).c_str(),
                    unsigned(last_index), cue_time(last_time).c_str());
    // A track's first INDEX must lie strictly after the previous track's last INDEX of the same
    // file; 00:02:00 after 00:02:00 is refused.
    if (last_index < 0 && prev_in_file && frames <= prev_last_time)
        return fail("track %02u starts at %s, not after track %02u at %s", unsigned(t.number),
                    cue_time(frames).c_str(), prev_number, cue_time(prev_last_time).c_str());
    // Only 00 and 01 are stored; INDEX 02 to 99 are checked for order and time only.
    if (n == 0) t.index0 = int32_t(frames);
    if (n == 1) t.index1 = int32_t(frames);
    last_index = int(n);
    last_time = frames;
    return true;
}

bool Reader::gap(const std::vector<Word>& w, bool pre) {
    const char* cmd = pre ? "PREGAP" : "POSTGAP";
    if (!track_open) return fail("%s comes before any TRACK", cmd);
    if (w.size() != 2) return fail("%s takes a time mm:ss:ff", cmd);
    uint32_t frames;
    if (!time_of(w[1].text, frames)) return fail("%s is not a time mm:ss:ff", shown(w[1].text).c_str());
    uint32_t& field = pre ? sheet.tracks.back().pregap : sheet.tracks.back().postgap;
    // A gap already stored with a non-zero length refuses a second one.
    if (field) return fail("%s given twice", cmd);
    field = frames;
    return true;
}

bool Reader::flags(const std::vector<Word>& w) {
    if (!track_open) return fail("FLAGS comes before any TRACK");
    uint8_t bits = 0;
    for (size_t i = 1; i < w.size(); ++i) {
        std::string f = upper(w[i].text);
        if (f == "DCP") bits |= 0x02;         // digital copy permitted
        else if (f == "4CH") bits |= 0x08;    // four-channel audio
        else if (f == "PRE") bits |= 0x01;    // pre-emphasis
        else if (f != "SCMS")                 // serial copy management: no control bit
            return fail("FLAGS %s is not DCP, 4CH, PRE or SCMS", shown(w[i].text).c_str());
    }
    // Each FLAGS line replaces the bits rather than adding to them; FLAGS with no words leaves 0.
    sheet.tracks.back().flags = bits;
    return true;
}

bool Reader::line(unsigned number, std::string_view text) {
    at = number;
    std::vector<Word> w;
    if (!split(text, w)) return fail("a quote is not closed");
    // A blank line, or one of only blanks and tabs, gives no words and is accepted.
    if (w.empty()) return true;
    std::string cmd = upper(w[0].text);
    if (cmd == "FILE") return file(text, w);
    if (cmd == "TRACK") return track(w);
    if (cmd == "INDEX") return index(w);
    if (cmd == "PREGAP") return gap(w, true);
    if (cmd == "POSTGAP") return gap(w, false);
    if (cmd == "FLAGS") return flags(w);
    if (ignored(cmd)) return true;
    return fail("unknown command %s", shown(w[0].text).c_str());
}

bool Reader::finish() {
    if (!close_file()) return false;
    // Zero so that a sheet-wide fault such as no tracks carries no line prefix.
    at = 0;
    if (sheet.tracks.empty()) return fail("lists no tracks");
    return true;
}

}  // namespace

// AUDIO, MODE1/2352 and MODE2/2352 all take the default of 2352 bytes.
uint32_t track_mode_sector_size(TrackMode mode) {
    switch (mode) {
    case TrackMode::mode1_2048: return 2048;
    case TrackMode::mode2_2336: return 2336;
    default: return 2352;
    }
}

std::string cue_time(uint32_t frames) {
    char t[16];
    // A minute is 60*75 = 4500 frames, so 4653 frames print as 01:02:03.
    std::snprintf(t, sizeof t, "%02u:%02u:%02u", unsigned(frames / 4500), unsigned(frames / 75 % 60),
                  unsigned(frames % 75));
    return t;
}

bool cue_parse(std::string_view text, CueSheet& sheet, std::string& error) {
    // Reset first so the caller never sees tracks or a message left from an earlier parse.
    sheet = CueSheet{};
    error.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte order mark
    // A text of only blanks and line ends is refused as a whole, without a line number.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        error = "is empty";
        return false;
    }
    Reader reader(sheet, error);
    unsigned number = 0;
    while (!text.empty()) {
        // A last line without a line end is still read; a text ending in a line end yields no
        // empty extra line.
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Strips the carriage return of a CRLF sheet so it does not end the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Stops at the first refused line, leaving the message fail wrote in error.
        if (!reader.line(++number, line)) return false;
    }
    return reader.finish();
}
