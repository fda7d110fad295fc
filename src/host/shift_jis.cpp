#include "host/shift_jis.h"

#include <iconv.h>
#include <mutex>

namespace shift_jis {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One converter for the process, opened at the first use and never closed (a dump may
// still be running on the monitor thread at exit). A conversion changes the
// converter's state, so one runs at a time.
std::mutex converter_lock;

iconv_t converter() {
    static const iconv_t cd = [] {
        iconv_t c = iconv_open("UTF-32BE", "CP932");
        if (c == kNoConverter) c = iconv_open("UTF-32BE", "SHIFT_JIS");  // without the extensions
        return c;
    }();
    return cd;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t pair_char(uint8_t lead, uint8_t trail) {
    if (!is_lead(lead) || !is_trail(trail)) return 0;
    std::lock_guard<std::mutex> g(converter_lock);
    const iconv_t cd = converter();
    if (cd == kNoConverter) return 0;
    char in[2] = {char(lead), char(trail)};
    unsigned char out[8];
    char* in_at = in;
    char* out_at = reinterpret_cast<char*>(out);
    size_t in_left = sizeof in, out_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a failed conversion leaves no state behind
    if (iconv(cd, &in_at, &in_left, &out_at, &out_left) == size_t(-1) || in_left != 0 ||
        sizeof out - out_left != 4)
        return 0;
    const char32_t c = char32_t(out[0]) << 24 | char32_t(out[1]) << 16 | char32_t(out[2]) << 8 | out[3];
    if (c >= 0xE000 && c <= 0xF8FF) return 0;  // user-defined characters: private use
    return c;
}

int cells(char32_t c) {
    const bool wide = (c >= 0x1100 && c <= 0x115F) ||               // Hangul initial consonants
                      (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||  // CJK symbols, kana, ideographs
                      (c >= 0xAC00 && c <= 0xD7A3) ||               // Hangul syllables
                      (c >= 0xF900 && c <= 0xFAFF) ||               // CJK compatibility ideographs
                      (c >= 0xFE30 && c <= 0xFE6F) ||               // CJK compatibility and small forms
                      (c >= 0xFF00 && c <= 0xFF60) ||               // full-width forms
                      (c >= 0xFFE0 && c <= 0xFFE6);                 // full-width signs
    return wide ? 2 : 1;
}

std::string text(const uint8_t* bytes, size_t count) {
    std::string out;
    out.reserve(count * 3);
    for (size_t x = 0; x < count;) {
        const uint8_t b = bytes[x];
        if (is_lead(b) && x + 1 < count && is_trail(bytes[x + 1])) {
            const char32_t c = pair_char(b, bytes[x + 1]);
            if (c == 0) {
                out += "..";
            } else {
                append_utf8(out, c);
                if (cells(c) == 1) out += ' ';
            }
            x += 2;
            continue;
        }
        if (b < 0x20 || b == 0x7F) out += '.';
        else if (b < 0x80) out += char(b);
        else if (b >= 0xA1 && b <= 0xDF) append_utf8(out, 0xFF61 + (b - 0xA1));  // half-width katakana
        else out += '.';
        ++x;
    }
    return out;
}

}  // namespace shift_jis
