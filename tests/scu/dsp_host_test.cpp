// SCU DSP host port, bus window and register dump.
#include <thread>

#include "scu_fixture.h"

namespace {

using DspHostTest = ScuTest;

TEST_F(DspHostTest, LoadSequenceFillsWordsAndStarts) {
    load(0, {0x11111111, 0x22222222, 0x33333333});
    EXPECT_EQ(scu_dsp.PRA.load(), 3);
    start();
    EXPECT_EQ(scu_dsp.read4(0), 0x11111111u);
    EXPECT_EQ(scu_dsp.read4(4), 0x22222222u);
    EXPECT_EQ(scu_dsp.read4(8), 0x33333333u);
    EXPECT_EQ(scu_dsp.PRA.load(), 0);  // the start write carries index 0
    EXPECT_EQ(scu_dsp.PC.load(), 0);
    EXPECT_EQ(host_read(0x80), 0x00010000u);
}

TEST_F(DspHostTest, LoadIndexWithAndWithoutPcBit) {
    load(0x10, {0xAAAA0001, 0xAAAA0002});
    EXPECT_EQ(scu_dsp.read4(0x40), 0xAAAA0001u);
    EXPECT_EQ(scu_dsp.read4(0x44), 0xAAAA0002u);
    EXPECT_EQ(scu_dsp.PC.load(), 0x10);
    scu_dsp.PC = 0x33;
    host_write(0x80, 0x0020);
    EXPECT_EQ(scu_dsp.PRA.load(), 0x20);
    EXPECT_EQ(scu_dsp.PC.load(), 0x33);
    EXPECT_EQ(host_read(0x80), 0x0020u);
}

TEST_F(DspHostTest, ProgramIndexWrapsAfter256Words) {
    host_write(0x80, 0x8000);
    for (uint32_t i = 0; i < 257; i++) host_write(0x84, 0x1000 + i);
    EXPECT_EQ(scu_dsp.read4(0), 0x1000u + 256);
    EXPECT_EQ(scu_dsp.read4(4), 0x1001u);
    EXPECT_EQ(scu_dsp.PRA.load(), 1);
}

TEST_F(DspHostTest, ProgramWritesAreRefusedWhileRunningButStillTraced) {
    load(0, {0x01});
    host_write(0x80, SCU_DSP::PCP_EX | 0x8001);
    sh2a.VSR = 0x80;
    con.capture_begin();
    host_write(0x84, 0xDEADBEEF);
    EXPECT_EQ(con.capture_end(), "\tSCU_DSP_PRDP < DEADBEEF PC=00000000\n");
    EXPECT_EQ(scu_dsp.read4(4), 0u);
    EXPECT_EQ(scu_dsp.PRA.load(), 1);
}

// The ports written from two threads at once, as by an SH-2's program and the monitor's el.

// Two threads write program words at once after a load at index 0: the index ends where
// the count says, and the last 256 words fill the program RAM, each in a word of its own,
// each thread's in the order it wrote them, up to its last.
TEST_F(DspHostTest, ProgramWordsFromTwoThreadsEachTakeAWordOfTheirOwn) {
    constexpr uint32_t WRITES = 20000, TAGS[2] = {0xA0000000, 0xB0000000};
    host_write(0x80, 0x8000);
    auto writer = [](uint32_t tag) {
        for (uint32_t i = 0; i < WRITES; i++) host_write(0x84, tag | i);
    };
    std::thread a(writer, TAGS[0]), b(writer, TAGS[1]);
    a.join();
    b.join();
    const uint8_t pra = scu_dsp.PRA.load();
    EXPECT_EQ(pra, uint8_t(2 * WRITES));
    uint32_t next[2] = {0, 0};  // each thread's next word; 0 until its first is met
    for (uint32_t k = 0; k < 256; k++) {  // from the oldest word on
        const uint32_t at = uint8_t(pra + k), w = scu_dsp.read4(4 * at), t = (w & 0xF0000000) == TAGS[1];
        ASSERT_EQ(w & 0xF0000000, TAGS[t]) << "word " << at;
        if (next[t] != 0) {
            ASSERT_EQ(w & 0xFFFF, next[t]) << "word " << at;
        }
        next[t] = (w & 0xFFFF) + 1;
    }
    for (uint32_t n : next) EXPECT_TRUE(n == 0 || n == WRITES) << n;
}

// Each thread starts and stops the DSP (no thread runs it here) with a start index of
// its own and writes the data address port, while the monitor's dump copies the
// registers: the index, PC and the port come from one write, and every stop counted.
TEST_F(DspHostTest, ControlWritesFromTwoThreadsLandWhole) {
    constexpr uint32_t WRITES = 20000;
    auto writer = [](uint32_t index) {
        for (uint32_t i = 0; i < WRITES; i++) {
            host_write(0x80, (i & 1 ? SCU_DSP::PCP_EX : 0) | 0x8000 | index);
            host_write(0x88, index << 16 | i);
        }
    };
    std::thread a(writer, 0x11), b(writer, 0x22);
    for (uint32_t i = 0; i < WRITES / 10; i++) (void)scu_dsp.snapshot();
    a.join();
    b.join();
    const uint32_t pcp = host_read(0x80), index = pcp & 0xFF;
    EXPECT_TRUE(index == 0x11 || index == 0x22) << std::hex << pcp;
    EXPECT_EQ(pcp, SCU_DSP::PCP_EX | 0x8000 | index);
    EXPECT_EQ(scu_dsp.PRA.load(), index);
    EXPECT_EQ(scu_dsp.PC.load(), index);
    EXPECT_EQ(scu_dsp.knocks.load(), WRITES);  // WRITES / 2 stops from each
    const uint32_t drap = scu_dsp.DRAP.load();
    EXPECT_TRUE(drap == (0x11u << 16 | (WRITES - 1)) || drap == (0x22u << 16 | (WRITES - 1))) << std::hex << drap;
}

TEST_F(DspHostTest, ControlWriteReplacesFlags) {
    host_write(0x80, 0x00FC0000);
    EXPECT_EQ(host_read(0x80), 0x00FC0000u);
    host_write(0x80, 0x00010000);
    EXPECT_EQ(host_read(0x80), 0x00010000u);
}

TEST_F(DspHostTest, DataPortWritesNothing) {
    host_write(0x88, 0x00000800);
    host_write(0x8C, 0x12345678);
    for (uint32_t a = 0; a < SCU_DSP::RAM_SIZE; a += 4) ASSERT_EQ(scu_dsp.read4(a), 0u);
    EXPECT_EQ(scu_dsp.DRAP.load(), 0x800u);
}

TEST_F(DspHostTest, BusWindowReadsRepeatEveryFourKilobytes) {
    scu_dsp.write4(0x804, 0x0A0B0C0D);
    scu_dsp.write4(0x000, 0xCAFEF00D);
    EXPECT_EQ(mem.read1(1, 0xDFFE1805), 0x0B);
    EXPECT_EQ(mem.read1(4, 0xDFFEF807), 0x0D);
    EXPECT_EQ(mem.read4ba(1, 0xDFFE0003), 0xCAFEF00Du);
    EXPECT_EQ(mem.read4ba(4, 0xDFFE3000), 0xCAFEF00Du);
    con.capture_begin();
    mem.write4ba(4, 0xDFFE0000, 1);  // no writes there
    EXPECT_EQ(con.capture_end(), "\t<DEVICE>\tW4\tDFFE0000\t00000001\n");
    EXPECT_EQ(scu_dsp.read4(0), 0xCAFEF00Du);
}

TEST_F(DspHostTest, RegisterDumpAfterInitAndWithValues) {
    con.capture_begin();
    scu_dsp.stat();
    EXPECT_EQ(con.capture_end(),
              "AC=00000000:00000000 RX=00000000 RY=00000000 CT=00:00:00:00 TOP=000 TSZCVI-X\n"
              "P =00000000:00000000 RA=00000000 WA=00000000 TN=00   PC=000 LOP=000 00000000\n");
    scu_dsp.AC = {0x11111111, int32_t(0x80000001)};
    scu_dsp.P = {0x22222222, 0x33};
    scu_dsp.RX = 0xABCDEF01;
    scu_dsp.RY = 5;
    scu_dsp.CT0 = 1, scu_dsp.CT1 = 0x3F, scu_dsp.CT2 = 0x40, scu_dsp.CT3 = 0xFF;
    scu_dsp.TOP = 0xAB;
    scu_dsp.RA = 0x10, scu_dsp.WA = 0x20;
    scu_dsp.PC = 0xFE;
    scu_dsp.LOP = 0xFFF;
    host_write(0x80, 0x00A50000);
    con.capture_begin();
    scu_dsp.stat();
    EXPECT_EQ(con.capture_end(),
              "AC=11111111:80000001 RX=ABCDEF01 RY=00000005 CT=01:3F:40:FF TOP=0AB TSZCVI-X\n"
              "P =22222222:00000033 RA=00000010 WA=00000020 TN=00   PC=0FE LOP=FFF 10100101\n");
}

TEST_F(DspHostTest, ListingLineIsFixed) {
    con.capture_begin();
    scu_dsp.disasm(0);
    scu_dsp.disasm(0xFFFFFFFF);
    EXPECT_EQ(con.capture_end(), "SCU_DSP disassemble\nSCU_DSP disassemble\n");
}

TEST_F(DspHostTest, InitResetsEverything) {
    load(5, {1, 2, 3});
    scu_dsp.LOP = 9;
    scu_dsp.VSR = 0;
    host_write(0x80, 0x00FF0000 | 0x40);
    host_write(0x88, 0x800);
    scu_dsp.init();
    EXPECT_EQ(scu_dsp.read4(0x14), 0u);
    EXPECT_EQ(scu_dsp.LOP, 0);
    EXPECT_EQ(scu_dsp.PC.load(), 0);
    EXPECT_EQ(scu_dsp.PCP.load(), 0u);
    EXPECT_EQ(scu_dsp.PRA.load(), 0);
    EXPECT_EQ(scu_dsp.DRAP.load(), 0u);
    EXPECT_EQ(scu_dsp.VSR.load(), 0x30);
}

}  // namespace
