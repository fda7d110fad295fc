// Runs a raw program image on one processor for N steps, every trace off, on the
// calling thread, and prints the steps made (fewer, with exit code 1, when the program
// stops the processor first: an illegal code stops the 68000), the time they took and
// the registers after them:
//
//   run_image sh2 IMAGE ADDRESS N   the image at bus address ADDRESS (hex), the master
//                                   SH-2 from PC = ADDRESS
//   run_image m68k IMAGE N          the image at the start of sound RAM, the 68000 from
//                                   its reset vectors
//
// A step is what the monitor's trace counts: one instruction, or a delayed branch
// together with its slot. scripts/ipi.sh runs it under callgrind to count the host
// instructions each emulated one costs.
#include <chrono>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bus/memory.h"
#include "host/console.h"
#include "host/threads.h"
#include "m68k/mc68k.h"
#include "sh2/sh.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: run_image sh2 IMAGE ADDRESS N\n"
                 "       run_image m68k IMAGE N\n");
    return 2;
}

bool parse_number(const char* text, int base, uint64_t& out) {
    if (!*text) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text, &end, base);
    return errno == 0 && *end == 0 && text[0] != '-';
}

bool read_image(const char* name, std::vector<uint8_t>& image) {
    std::FILE* f = std::fopen(name, "rb");
    if (!f) {
        std::fprintf(stderr, "%s cannot be opened: %s\n", name, std::strerror(errno));
        return false;
    }
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) image.insert(image.end(), buf, buf + n);
    const bool bad = std::ferror(f);
    std::fclose(f);
    if (bad || image.empty()) {
        std::fprintf(stderr, "%s: %s\n", name, bad ? "read error" : "empty image");
        return false;
    }
    return true;
}

void report(uint64_t steps, double seconds) {
    std::printf("instructions=%" PRIu64 " seconds=%.6f\n", steps, seconds);
    std::fflush(stdout);
}

int run_sh2(const std::vector<uint8_t>& image, uint32_t address, uint64_t n) {
    con.capture_begin();
    mem.init();
    sh2a.init(1);
    con.capture_end();
    thread_reset_stops();
    for (size_t i = 0; i < image.size(); ++i) {
        const uint32_t a = address + uint32_t(i);
        if (uint8_t* p = mem.page(a)) p[a & 0xFFFF] = image[i];
        else mem.write1(1, a, image[i]);
    }
    sh2a.PC = address;
    sh2a.TTC.store(SH::TTC_FREE);
    sh2a.VSR.store(vsr::CPU_ACTIVE);
    const auto t0 = std::chrono::steady_clock::now();
    uint64_t done = 0;
    while (done < n) {
        const uint64_t made = sh2a.run(n - done);
        if (made == 0) break;  // the program stopped the processor
        done += made;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    report(done, s);
    sh2a.VSR.store(0);
    sh2a.stat();
    return done == n ? 0 : 1;
}

int run_m68k(const std::vector<uint8_t>& image, uint64_t n) {
    constexpr size_t SOUND_RAM = 0x80000;
    if (image.size() > SOUND_RAM) {
        std::fprintf(stderr, "the image is larger than sound RAM (%zu bytes)\n", image.size());
        return 1;
    }
    if (n >= MC68K::TTC_FREE) {
        std::fprintf(stderr, "N must be below %" PRIu32 "\n", MC68K::TTC_FREE);
        return 1;
    }
    con.capture_begin();
    mem.init();
    std::memcpy(mem.page(0x05A00000), image.data(), image.size());
    m68k.init();  // takes the reset vectors from the image
    con.capture_end();
    thread_reset_stops();
    m68k.VSR.store(vsr::CPU_ACTIVE);
    m68k.TTC.store(uint32_t(n));
    const auto t0 = std::chrono::steady_clock::now();
    uint64_t done = 0;
    m68k.run(&done);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    report(done, s);
    m68k.stat();
    return done == n ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cpu = argv[1];
    uint64_t address = 0, n = 0;
    if (cpu == "sh2") {
        if (argc != 5 || !parse_number(argv[3], 16, address) || address > 0xFFFFFFFF ||
            !parse_number(argv[4], 10, n))
            return usage();
    } else if (cpu == "m68k") {
        if (argc != 4 || !parse_number(argv[3], 10, n)) return usage();
    } else {
        return usage();
    }
    std::vector<uint8_t> image;
    if (!read_image(argv[2], image)) return 1;
    return cpu == "sh2" ? run_sh2(image, uint32_t(address), n) : run_m68k(image, n);
}
