// The real program, headless, with a disc image as its CD drive: a CUE sheet with a
// data BIN and an audio BIN, listed and read with the monitor's drive commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_runner.h"

namespace {

// With 20 data blocks, track 02 starts at 0x14 and the lead-out at 0x1C, which is 20 plus the 8
// audio sectors.
constexpr unsigned DATA_BLOCKS = 20;

// Packs a value below 100 as two BCD digits; for example 23 gives 2 << 4 | 3 = 0x23.
unsigned bcd(unsigned v) { return v / 10 << 4 | v % 10; }

// Raw mode 1 sectors with a primary volume descriptor's head at block 16.
std::string data_bin() {
    std::string bin;
    for (unsigned lba = 0; lba < DATA_BLOCKS; ++lba) {
        std::string s(2352, '\0');
        // Bytes 1 to 10 are 0xFF while bytes 0 and 11 stay 0, the sync pattern of a raw sector.
        for (int i = 1; i <= 10; ++i) s[size_t(i)] = '\xFF';
        // The header address counts from 150 frames (two seconds), so block 16 is written as
        // 00:02:16.
        const unsigned f = lba + 150;
        s[12] = char(bcd(f / 4500));
        s[13] = char(bcd(f / 75 % 60));
        s[14] = char(bcd(f % 75));
        // Byte 15 is the mode, 1, and the 2048 user bytes follow from byte 16.
        s[15] = 1;
        for (unsigned k = 0; k < 2048; ++k) s[16 + k] = char(lba * 7 + k);
        if (lba == 16) s.replace(16, 7, std::string("\x01" "CD001\x01"));
        bin += s;
    }
    return bin;
}

using CdImageE2E = e2e::ProgramTest;

TEST_F(CdImageE2E, TwoFileSheetListsBothTracksAndReadsTheVolumeDescriptor) {
    support::write_file(dir / "data.bin", data_bin());
    support::write_file(dir / "audio.bin", std::string(8 * 2352, '\x22'));
    support::write_file(dir / "disc.cue",
                    "FILE \"data.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                    "FILE \"audio.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
    support::write_file(dir / "torvane.ini", "[aspi]\nimage=disc.cue\nha=0\nid=0\nlun=0\n");

    e2e::ProgramRunner p(dir.path());
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for("SH2A>")) << p.output();
    EXPECT_EQ(p.output().find("<error>aspi image"), std::string::npos) << p.output();

    size_t from = p.size();
    p.send("at\n");
    ASSERT_TRUE(p.wait_for("Track(AA)", from)) << p.output();
    // Waits for the end of the lead-out line so the whole listing has arrived before it is
    // searched.
    ASSERT_TRUE(p.wait_for("\n", p.output().find("Track(AA)", from))) << p.output();
    EXPECT_NE(p.output().find("Track(01)\tADR/CTRL(14)\tAbs_ADDR(00000000)\n"
                              "Track(02)\tADR/CTRL(10)\tAbs_ADDR(00000014)\n"
                              "Track(AA)\tADR/CTRL(10)\tAbs_ADDR(0000001C)\n",
                              from),
              std::string::npos)
        << p.output();

    from = p.size();
    // The 10 is hex for block 16, as the dumped bytes show. The dump at DFFF0000 shows what the
    // read left there.
    p.send("ar 10\n");
    p.send("d DFFF0000\n");
    ASSERT_TRUE(p.wait_for("DFFF0000 01 43 44 30 30 31 01 ", from)) << p.output();
    EXPECT_TRUE(p.wait_for(".CD001.", from)) << p.output();

    p.send("q\n");
    EXPECT_EQ(p.finish(), 0) << p.output();
}

}  // namespace
