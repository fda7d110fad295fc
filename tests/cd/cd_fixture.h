// Shared set-up of the CD block tests: a temporary directory with an ini file and small
// disc images written by the test, a fresh bus and a fresh CD block.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bus/memory.h"
#include "cd/cd.h"
#include "host/aspi.h"
#include "host/console.h"
#include "host/profile.h"
#include "scu/scu.h"
#include "sh2/sh.h"
#include "support/temp_dir.h"

namespace cdtest {

// User data byte k of block lba on the test images.
inline uint8_t user_byte(uint32_t lba, uint32_t k) { return uint8_t(lba * 7 + k * 3 + (k >> 8)); }

inline uint8_t bcd(unsigned v) { return uint8_t(v / 10 << 4 | v % 10); }

// The user data of block lba of a small data disc: the test pattern, with a primary
// volume descriptor's head ("CD001") at block 16.
inline std::vector<uint8_t> disc_block(uint32_t lba) {
    std::vector<uint8_t> d(2048);
    for (uint32_t k = 0; k < 2048; ++k) d[k] = user_byte(lba, k);
    if (lba == 16) {
        const uint8_t head[7] = {0x01, 'C', 'D', '0', '0', '1', 0x01};
        std::copy(head, head + 7, d.begin());
    }
    return d;
}

// A raw 2352-byte sector: sync, header, user data (mode 1; mode 2 form 1 after an
// 8-byte subheader), zeroed error codes.
inline std::vector<uint8_t> raw_sector(uint32_t lba, int mode, const std::vector<uint8_t>& user) {
    std::vector<uint8_t> s(2352, 0);
    for (int i = 1; i <= 10; ++i) s[size_t(i)] = 0xFF;
    uint32_t f = lba + 150;
    s[12] = bcd(f / 4500);
    s[13] = bcd(f / 75 % 60);
    s[14] = bcd(f % 75);
    s[15] = uint8_t(mode);
    std::copy(user.begin(), user.end(), s.begin() + (mode == 2 ? 24 : 16));
    return s;
}

inline std::vector<uint8_t> raw_sector(uint32_t lba, int mode = 1) {
    std::vector<uint8_t> user(2048);
    for (uint32_t k = 0; k < 2048; ++k) user[k] = user_byte(lba, k);
    return raw_sector(lba, mode, user);
}

class CdFixture : public ::testing::Test {
protected:
    support::MachineDir machine_dir{"cd"};  // the ini file and the disc images
    const std::filesystem::path dir = machine_dir.path();

    void SetUp() override {
        aspi_simulate_missing = false;
        aspi_use_real_drives = false;
        con.capture_begin();
        mem.init();
        con.capture_end();
        sh2a.VSR = 0;  // no register trace unless a test asks for it
        sh2a.ISR3 = 0;
        sh2a.PC = 0x06004000;
        scu.ABUS_IAR = 0xFFFFFFFF;
    }

    void TearDown() override {
        con.capture_begin();
        cd.release();
        con.capture_end();
        aspi_simulate_missing = false;
        aspi_use_real_drives = true;
        sh2a.VSR = 0x0290;
    }

    std::string path(const char* name) const { return (dir / name).string(); }

    void write_file(const char* name, const std::string& text) const { support::write_file(path(name), text); }

    // Appends bytes to a file (made when missing).
    void append_file(const char* name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(path(name), std::ios::binary | std::ios::app)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // An ISO of `blocks` 2048-byte blocks; with `sparse`, only the length is set.
    std::string write_iso(const char* name, uint32_t blocks, bool sparse = false) const {
        std::ofstream f(path(name), std::ios::binary);
        if (sparse) {
            f.close();
            std::filesystem::resize_file(path(name), uintmax_t(blocks) * 2048);
        } else {
            for (uint32_t lba = 0; lba < blocks; ++lba)
                for (uint32_t k = 0; k < 2048; ++k) f.put(char(user_byte(lba, k)));
        }
        return path(name);
    }

    // A CUE sheet with its BIN: track 1 data (4 blocks at 0, mode 1 or 2), track 2
    // audio (3 blocks at 4).
    std::string write_cue(const char* base, int mode = 1) const {
        std::string bin = std::string(base) + ".bin", cue = std::string(base) + ".cue";
        std::ofstream f(path(bin.c_str()), std::ios::binary);
        for (uint32_t lba = 0; lba < 4; ++lba) {
            auto s = raw_sector(lba, mode);
            f.write(reinterpret_cast<const char*>(s.data()), std::streamsize(s.size()));
        }
        for (uint32_t lba = 4; lba < 7; ++lba)
            for (int k = 0; k < 2352; ++k) f.put(char(0xA0 + lba));
        f.close();
        write_file(cue.c_str(), "FILE \"" + bin + "\" BINARY\n"
                                "  TRACK 01 MODE" + std::to_string(mode) + "/2352\n    INDEX 01 00:00:00\n"
                                "  TRACK 02 AUDIO\n    INDEX 01 00:00:04\n");
        return path(cue.c_str());
    }

    // Writes the ini and sets the CD block up; returns what set-up printed.
    std::string start(const std::string& ini) {
        machine_dir.write_ini(ini);
        con.capture_begin();
        cd.init();
        return con.capture_end();
    }

    std::string start_with_image(const std::string& image, const char* address = "") {
        return start("[aspi]\nimage=" + image + "\n" + address);
    }

    // One CD step of the time base, its console lines returned.
    std::string step(uint16_t rti_vsr = 0) {
        con.capture_begin();
        cd.cd_step(rti_vsr);
        return con.capture_end();
    }

    void command(uint16_t c1, uint16_t c2 = 0, uint16_t c3 = 0, uint16_t c4 = 0) {
        mem.write2ba(1, 0x25890018, c1);
        mem.write2ba(1, 0x2589001C, c2);
        mem.write2ba(1, 0x25890020, c3);
        mem.write2ba(1, 0x25890024, c4);
        mem.write2ba(1, 0x25890008, 0xFFFE);
    }

    std::vector<uint16_t> regs() const {
        return {cd.cr1.load(), cd.cr2.load(), cd.cr3.load(), cd.cr4.load()};
    }

    uint8_t* page() const { return mem.aspi_buff_addr(); }
};

}  // namespace cdtest
