// SCU DSP host port, bus window and register dump.
#include "scu_fixture.h"

namespace {

using DspHostTest = ScuTest;

TEST_F(DspHostTest, LoadSequenceFillsWordsAndStarts) {
    load(0, {0x11111111, 0x22222222, 0x33333333});
    EXPECT_EQ(scu_dsp.PRA, 3);
    start();
    EXPECT_EQ(scu_dsp.read4(0), 0x11111111u);
    EXPECT_EQ(scu_dsp.read4(4), 0x22222222u);
    EXPECT_EQ(scu_dsp.read4(8), 0x33333333u);
    EXPECT_EQ(scu_dsp.PRA, 0);  // the start write carries index 0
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
    EXPECT_EQ(scu_dsp.PRA, 0x20);
    EXPECT_EQ(scu_dsp.PC.load(), 0x33);
    EXPECT_EQ(host_read(0x80), 0x0020u);
}

TEST_F(DspHostTest, ProgramIndexWrapsAfter256Words) {
    host_write(0x80, 0x8000);
    for (uint32_t i = 0; i < 257; i++) host_write(0x84, 0x1000 + i);
    EXPECT_EQ(scu_dsp.read4(0), 0x1000u + 256);
    EXPECT_EQ(scu_dsp.read4(4), 0x1001u);
    EXPECT_EQ(scu_dsp.PRA, 1);
}

TEST_F(DspHostTest, ProgramWritesAreRefusedWhileRunningButStillTraced) {
    load(0, {0x01});
    host_write(0x80, SCU_DSP::PCP_EX | 0x8001);
    sh2a.VSR = 0x80;
    con.capture_begin();
    host_write(0x84, 0xDEADBEEF);
    EXPECT_EQ(con.capture_end(), "\tSCU_DSP_PRDP < DEADBEEF PC=00000000\n");
    EXPECT_EQ(scu_dsp.read4(4), 0u);
    EXPECT_EQ(scu_dsp.PRA, 1);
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
    EXPECT_EQ(scu_dsp.DRAP, 0x800u);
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
    host_write(0x80, 0x00FF0000);
    scu_dsp.init();
    EXPECT_EQ(scu_dsp.read4(0x14), 0u);
    EXPECT_EQ(scu_dsp.LOP, 0);
    EXPECT_EQ(scu_dsp.PC.load(), 0);
    EXPECT_EQ(scu_dsp.PCP.load(), 0u);
    EXPECT_EQ(scu_dsp.VSR.load(), 0x30);
}

}  // namespace
