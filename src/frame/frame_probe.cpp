#include "frame/frame_probe.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/keys.h"

namespace {

constexpr auto kInterval = std::chrono::milliseconds(50);

struct Probe {
    bool read = false;
    std::string dump_file, key_file;
    std::chrono::steady_clock::time_point next{};
    bool held[KEY_STATES] = {};  // keys this probe holds
    std::vector<uint8_t> rgb;
    bool refusal_said = false;  // a file that is no regular file is said once, not every pass
};

// Frames are presented by the display thread; the flag keeps any second caller out
// without a lock.
std::atomic<bool> busy{false};
Probe probe;

// The probe's files are opened every pass: a refused one gets its line once.
void say_refused(const std::string& name, const FileOpen& f) {
    if (!f.refused || probe.refusal_said) return;
    file_report_refused(name, f.mode);
    probe.refusal_said = true;
}

void read_env() {
    const char* d = std::getenv("TORVANE_FRAME_DUMP");
    const char* k = std::getenv("TORVANE_KEY_FILE");
    probe.dump_file = d ? d : "";
    probe.key_file = k ? k : "";
    probe.read = true;
}

void dump(const uint8_t* pixels, int w, int h, int pitch) {
    probe.rgb.resize(size_t(w) * size_t(h) * 3);
    uint8_t* o = probe.rgb.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = pixels + size_t(y) * size_t(pitch);
        for (int x = 0; x < w; ++x, p += 4) {
            *o++ = p[2];  // red
            *o++ = p[1];  // green
            *o++ = p[0];  // blue
        }
    }
    const std::string tmp = probe.dump_file + ".tmp";
    const FileOpen out = file_open_write(tmp, /*truncate=*/true, 0644, /*report=*/false);
    say_refused(tmp, out);
    FILE* f = out ? ::fdopen(out.fd, "wb") : nullptr;
    if (!f) {
        if (out) ::close(out.fd);
        return;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    const bool ok = std::fwrite(probe.rgb.data(), 1, probe.rgb.size(), f) == probe.rgb.size();
    if (std::fclose(f) == 0 && ok) std::rename(tmp.c_str(), probe.dump_file.c_str());
    else std::remove(tmp.c_str());
}

void feed_keys() {
    bool want[KEY_STATES] = {};
    const FileOpen in = file_open_read(probe.key_file, /*report=*/false);
    say_refused(probe.key_file, in);
    if (FILE* f = in ? ::fdopen(in.fd, "r") : nullptr) {
        unsigned code;
        while (std::fscanf(f, "%x", &code) == 1)
            if (code < KEY_STATES) want[code] = true;
        std::fclose(f);
    } else if (in) {
        ::close(in.fd);
    }
    bool any = false;
    for (bool w : want) any |= w;
    // Keys typed into the program come from the focused display window; a headless
    // run has no focus to give, so the file's keys bring the devices in.
    if (any && !di_acquired(0)) keys_activate(true);
    for (int k = 0; k < KEY_STATES; ++k) {
        // A deactivation in between may have dropped a key: set it again.
        if (want[k] && !keys_get(k)) keys_set(k, true);
        else if (!want[k] && probe.held[k]) keys_set(k, false);
        probe.held[k] = want[k];
    }
}

}  // namespace

void frame_probe(const uint8_t* pixels, int width, int height, int pitch) {
    if (busy.exchange(true)) return;
    if (!probe.read) read_env();
    if (!probe.dump_file.empty() || !probe.key_file.empty()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= probe.next) {
            probe.next = now + kInterval;
            if (!probe.dump_file.empty() && pixels && width > 0 && height > 0) dump(pixels, width, height, pitch);
            if (!probe.key_file.empty()) feed_keys();
        }
    }
    busy.store(false);
}
