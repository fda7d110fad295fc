/*
 * Holds the current window port and key hook in atomics; a do-nothing port stands in for null, so
 * window_port() always yields a usable object. Texts are turned into UTF-8: valid UTF-8 passes
 * unchanged, anything else goes through iconv from Shift-JIS.
 */
#include "host/window.h"

#include <atomic>
#include <cerrno>
#include <iconv.h>

namespace {
WindowPort null_port;
std::atomic<WindowPort*> current{&null_port};
std::atomic<KeyHook> current_key_hook{nullptr};

// Decodes each multi-byte sequence fully. For C3 A9: length 2, cp = 3, then (3 << 6) | 0x29 =
// 0xE9, which passes; C0 80 gives cp 0, an overlong form, and fails.
bool is_utf8(const std::string& s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return false;
        // A sequence cut off by the end of the string is not UTF-8.
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = cp << 6 | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += len;
    }
    return true;
}

std::string from_sjis(const std::string& s) {
    // The CP932 name is tried first, the SHIFT_JIS name second; when neither opens, the text is
    // returned as it came.
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "SHIFT_JIS");
    if (cd == reinterpret_cast<iconv_t>(-1)) return s;
    std::string out;
    char* in = const_cast<char*>(s.data());
    size_t in_left = s.size();
    char chunk[256];
    while (in_left > 0) {
        char* o = chunk;
        size_t o_left = sizeof chunk;
        size_t r = iconv(cd, &in, &in_left, &o, &o_left);
        // Whatever iconv wrote is kept even on an error, since it already advanced the pointers
        // past it.
        out.append(chunk, sizeof chunk - o_left);
        if (r == static_cast<size_t>(-1)) {
            // E2BIG only means the chunk is full; the loop goes on with an empty chunk.
            if (errno == E2BIG) continue;
            // A byte that is no Shift-JIS character becomes a replacement mark.
            out += "\xEF\xBF\xBD";
            // On any other error exactly one input byte is skipped, so the loop always progresses.
            ++in;
            --in_left;
        }
    }
    iconv_close(cd);
    return out;
}
}  // namespace

WindowPort& window_port() { return *current.load(std::memory_order_acquire); }

void set_window_port(WindowPort* port) { current.store(port ? port : &null_port, std::memory_order_release); }

void set_key_hook(KeyHook hook) { current_key_hook.store(hook, std::memory_order_release); }

KeyHook key_hook() { return current_key_hook.load(std::memory_order_acquire); }

std::string window_text(const std::string& raw) { return is_utf8(raw) ? raw : from_sjis(raw); }
