// SCU register file: writes with their trace lines, reads, the interrupt mask.
#include "scu_fixture.h"

namespace {

// Ties an offset to its trace name and to the SCU field it must store into, so one loop can check
// all of them.
struct PlainReg {
    uint32_t off;
    const char* name;
    uint32_t SCU::*field;
};

// Offsets whose writes store the word unchanged. Channel blocks repeat every 0x20, and the low
// A-BUS_SR name is padded with a space.
const PlainReg PLAIN[] = {
    {0x00, "DMAC_0RAR", &SCU::DMAC_0RAR},   {0x04, "DMAC_0WAR", &SCU::DMAC_0WAR},
    {0x08, "DMAC_0TBNR", &SCU::DMAC_0TBNR}, {0x0C, "DMAC_0AAV", &SCU::DMAC_0AAV},
    {0x10, "DMAC_0DES", &SCU::DMAC_0DES},   {0x14, "DMAC_0MUF", &SCU::DMAC_0MUF},
    {0x20, "DMAC_1RAR", &SCU::DMAC_1RAR},   {0x24, "DMAC_1WAR", &SCU::DMAC_1WAR},
    {0x28, "DMAC_1TBNR", &SCU::DMAC_1TBNR}, {0x2C, "DMAC_1AAV", &SCU::DMAC_1AAV},
    {0x30, "DMAC_1DES", &SCU::DMAC_1DES},   {0x34, "DMAC_1MUF", &SCU::DMAC_1MUF},
    {0x40, "DMAC_2RAR", &SCU::DMAC_2RAR},   {0x44, "DMAC_2WAR", &SCU::DMAC_2WAR},
    {0x48, "DMAC_2TBNR", &SCU::DMAC_2TBNR}, {0x4C, "DMAC_2AAV", &SCU::DMAC_2AAV},
    {0x50, "DMAC_2DES", &SCU::DMAC_2DES},   {0x54, "DMAC_2MUF", &SCU::DMAC_2MUF},
    {0x60, "DMAC_FSR", &SCU::DMAC_FSR},     {0x70, "DMAC_SR", &SCU::DMAC_SR},
    {0xB0, "A-BUS_SR(high)", &SCU::ABUS_SR1}, {0xB4, "A-BUS_SR(low )", &SCU::ABUS_SR2},
    {0xB8, "A-BUS_RR", &SCU::ABUS_RR},
};

TEST_F(ScuTest, InitMasksSourcesAndReadsShowOnlyStatusAndPort) {
    // After init every bit of the 16-bit interrupt mask is set.
    EXPECT_EQ(scu.INTC_IMR.load(), 0xFFFFu);
    // Bit 7 of the master's VSR turns register traces on; reads trace with ">", writes with "<".
    sh2a.VSR = 0x80;
    con.capture_begin();
    EXPECT_EQ(host_read(0x7C), 0x00022222u);
    EXPECT_EQ(host_read(0xA0), 0u);
    EXPECT_EQ(host_read(0x80), 0u);
    EXPECT_EQ(con.capture_end(),
              "\tSCU_DMAC_SR > 00022222\n\tSCU_unknown(25FE00A0) >00000000\n\tSCU_DSP_PCP > 00000000\n");
    // With VSR cleared, the read below is not traced.
    sh2a.VSR = 0;
    host_write(0x70, 0x00000101);
    // The 0x101 stored at 0x70 shows in the 0x7C read, turning 0x00022222 into 0x00022323.
    EXPECT_EQ(host_read(0x7C), 0x00022323u);
}

TEST_F(ScuTest, EveryNamedWriteStoresAndTracesWithMasterPc) {
    sh2a.VSR = 0x80;
    sh2a.PC = 0x06004010;
    for (const auto& r : PLAIN) {
        SCOPED_TRACE(r.name);
        con.capture_begin();
        // Each write value is distinct, so a field stored at the wrong offset would fail its own
        // row.
        host_write(r.off, 0x00A5A5A0 + r.off);  // DES values never start a transfer here
        char want[96];
        // The trace carries the master's PC (set above to 06004010) after the value.
        snprintf(want, sizeof want, "\tSCU_%s < %08X PC=06004010\n", r.name, 0x00A5A5A0 + r.off);
        EXPECT_EQ(con.capture_end(), want);
        EXPECT_EQ(scu.*r.field, 0x00A5A5A0 + r.off);
    }
}

TEST_F(ScuTest, TimerPortAndAbusWordsAreStoredAndTraced) {
    sh2a.VSR = 0x80;
    con.capture_begin();
    host_write(0x90, 0x123);
    host_write(0x94, 0x45);
    host_write(0x98, 0x100);
    host_write(0xA8, 0x21);
    host_write(0x88, 0xABC);
    host_write(0x8C, 0xDEF);
    host_write(0xC4, 0xFFFFFFFF);
    EXPECT_EQ(con.capture_end(),
              "\tSCU_TIMER0_CR < 00000123 PC=00000000\n"
              "\tSCU_TIMER1_SDR < 00000045 PC=00000000\n"
              "\tSCU_TIMER1_MR < 00000100 PC=00000000\n"
              "\tSCU_A-BUS_IAR < 00000021 PC=00000000\n"
              "\tSCU_DSP_DRAP < 00000ABC PC=00000000\n"
              "\tSCU_DSP_DRDP < 00000DEF PC=00000000\n"
              "\tSCU_SDRAM_SR < FFFFFFFF PC=00000000\n");
    EXPECT_EQ(scu.TIMER0_CR.load(), 0x123u);
    EXPECT_EQ(scu.TIMER1_SDR.load(), 0x45u);
    EXPECT_EQ(scu.TIMER1_MR.load(), 0x100u);
    EXPECT_EQ(scu.ABUS_IAR.load(), 0x21u);
    EXPECT_EQ(scu_dsp.DRAP.load(), 0xABCu);
    // SDRAM_SR traces the whole word written but holds 1 afterwards.
    EXPECT_EQ(scu.SDRAM_SR, 1u);
}

TEST_F(ScuTest, MaskAndStatusWritesAreNeverTraced) {
    // Even with every VSR bit set, writes to the mask (0xA0) and status (0xA4) stay silent.
    sh2a.VSR = 0xFFFF;
    con.capture_begin();
    host_write(0xA0, 0x00002000);
    host_write(0xA4, 0x00000005);
    EXPECT_EQ(con.capture_end(), "");
    EXPECT_EQ(scu.INTC_IMR.load(), 0x2000u);
    EXPECT_EQ(scu.INTC_ISR, 5u);
}

TEST_F(ScuTest, UnknownOffsetsTraceTheAddressAndStoreNothing) {
    sh2a.VSR = 0x80;
    // Unknown offsets include 0x7C, which reads as DMAC_SR but takes no write, and the unaligned
    // 0x02.
    for (uint32_t off : {0x18u, 0x3Cu, 0x5Cu, 0x64u, 0x7Cu, 0x9Cu, 0xACu, 0xBCu, 0xC0u, 0xC8u, 0xCCu, 0x02u}) {
        con.capture_begin();
        host_write(off, 0x5555);
        char want[64];
        snprintf(want, sizeof want, "\tSCU_unknown(%08X) < 00005555\n", SCU_REG + off);
        EXPECT_EQ(con.capture_end(), want);
    }
    // None of these writes landed in a field: all three still read 0.
    EXPECT_EQ(scu.VERSION, 0u);
    EXPECT_EQ(scu.DMAC_SR, 0u);
    EXPECT_EQ(scu.DMAC_0MUF, 0u);
}

// Tracing follows bit 7 of the writing processor's own VSR, yet the trace prints the master's PC.
TEST_F(ScuTest, TracesFollowTheWritersSwitchWord) {
    con.capture_begin();
    host_write(0x00, 1);           // master, bit 7 clear
    mem.write4ba(2, SCU_REG + 0x04, 2);  // slave, bit 7 clear
    sh2b.VSR = 0x80;
    sh2a.PC = 0x06000100;
    mem.write4ba(2, SCU_REG + 0x04, 3);  // slave traced, with the master's PC
    EXPECT_EQ(con.capture_end(), "\tSCU_DMAC_0WAR < 00000003 PC=06000100\n");
    EXPECT_EQ(scu.DMAC_0RAR, 1u);
    EXPECT_EQ(scu.DMAC_0WAR, 3u);
}

TEST_F(ScuTest, RaiseHonoursTheMask) {
    // raise refuses a masked source and leaves ISR2 alone. After bit 13 is unmasked it sets bit 13
    // in the master's ISR2. Bit 0 is still masked and 16 lies past the 16-bit mask, so both return
    // false.
    EXPECT_FALSE(scu.raise(13));  // masked after init
    EXPECT_EQ(sh2a.ISR2.load(), 0u);
    host_write(0xA0, 0xFFFF & ~(1u << 13));
    EXPECT_TRUE(scu.raise(13));
    EXPECT_FALSE(scu.raise(0));
    EXPECT_FALSE(scu.raise(16));
    EXPECT_EQ(sh2a.ISR2.load(), 1u << 13);
    host_write(0xA0, 0xFFFF);  // a mask write withdraws nothing
    EXPECT_EQ(sh2a.ISR2.load(), 1u << 13);
}

}  // namespace
