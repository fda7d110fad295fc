// On-chip module registers through the bus: read-back, masks, fixed bits, traces.
#include <string>

#include "sh2_fixture.h"

namespace {

class OnChipTest : public Sh2Fixture {
protected:
    void SetUp() override {
        Sh2Fixture::SetUp();
        sh.PC = 0x06001234;
    }
    static void w(int width, uint32_t a, uint32_t v) {
        if (width == 1) mem.write1(1, a, uint8_t(v));
        else if (width == 2) mem.write2ba(1, a, uint16_t(v));
        else mem.write4ba(1, a, v);
    }
    static uint32_t r(int width, uint32_t a) {
        if (width == 1) return mem.read1(1, a);
        if (width == 2) return mem.read2ba(1, a);
        return mem.read4ba(1, a);
    }
};

struct RegCase {
    int width;
    uint32_t addr;
    uint32_t write, read;
    const char* lines;  // write line then read line, with the trace bit on
};

const RegCase kRegs[] = {
    {1, 0xFFFFFE00, 0x5A, 0x5A, "\tSCI_SMR < 5A\n\tSCI_SMR > 5A\n"},
    {1, 0xFFFFFE03, 0x41, 0x41, "\tSCI_TDR < 41\n\tSCI_TDR > 41\n"},
    {1, 0xFFFFFE04, 0x00, 0x84, "\tSCI_SSR < 00\n\tSCI_SSR > 84\n"},
    {1, 0xFFFFFE10, 0x00, 0x01, "\tFRT_TIER < 00\n\tFRT_TIER > 00\n"},
    {1, 0xFFFFFE10, 0x8E, 0x8F, "\tFRT_TIER < 8E\n\tFRT_TIER > 8E\n"},
    {1, 0xFFFFFE11, 0xFF, 0x01, "\tFRT_FTCSR < FF\n\tFRT_FTCSR > 01\n"},
    {1, 0xFFFFFE12, 0xAB, 0xAB, "\tFRT_FRC(high) < AB\n\tFRT_FRC(high) > AB\n"},
    {1, 0xFFFFFE13, 0xCD, 0xCD, "\tFRT_FRC(low ) < CD\n\tFRT_FRC(low ) > CD\n"},
    {1, 0xFFFFFE14, 0x12, 0x12, "\tFRT_OCRA(high) < 12\n\tFRT_OCRA(high) > 12\n"},
    {1, 0xFFFFFE16, 0xFF, 0x83, "\tFRT_TCR < FF\n\tFRT_TCR > 83\n"},
    {1, 0xFFFFFE17, 0xEF, 0xE3, "\tFRT_TOCR < EF\n\tFRT_TOCR > E3\n"},
    {1, 0xFFFFFE18, 0x55, 0x00, "\tFRT_FICR(high) > 00\n"},
    {1, 0xFFFFFE19, 0x55, 0xE0, "\tFRT_FICR(low ) > 00\n"},
    {2, 0xFFFFFEE2, 0x1234, 0x1234, "\tINTC_IPRA < 1234\n\tINTC_IPRA > 1234\n"},
    {1, 0xFFFFFE61, 0x9A, 0x9A, "\tINTC_IPRB(low ) < 9A\n\tINTC_IPRB(low ) > 9A\n"},
    {2, 0xFFFFFE62, 0xABCD, 0xABCD, "\tINTC_VCRA < ABCD\n\tINTC_VCRA > ABCD\n"},
    {1, 0xFFFFFE69, 0x47, 0x47, "\tINTC_VCRD(low ) < 47\n\tINTC_VCRD(low ) > 47\n"},
    {2, 0xFFFFFEE0, 0x8000, 0x8000, "\tINTC_ICR < 8000\n\tINTC_ICR > 8000\n"},
    {1, 0xFFFFFEE4, 0x68, 0x68, "\tINTC_VCRWDT(high) < 68\n\tINTC_VCRWDT(high) > 68\n"},
    {1, 0xFFFFFE71, 0x03, 0x03, "\tDMAC_DRCR0 < 03\n\tDMAC_DRCR0 > 03\n"},
    {4, 0xFFFFFF80, 0x06001000, 0x06001000, "\tDMAC_SAR0 < 06001000\n\tDMAC_SAR0 > 06001000\n"},
    {4, 0xFFFFFF98, 0xFFFFFFFF, 0x00FFFFFF, "\tDMAC_TCR1 < FFFFFFFF\n\tDMAC_TCR1 > 00FFFFFF\n"},
    {4, 0xFFFFFFA8, 0x00004600, 0x00004600, "\tDMAC_VCRDMA1 < 00004600\n\tDMAC_VCRDMA1 > 00004600\n"},
    {1, 0xFFFFFE83, 0x00, 0x00, "\t<device> W1 ADDR=FFFFFE83 PC=06001234 DATA=00\n\tWDT_RSTCSR > 00\n"},
    {1, 0xFFFFFE92, 0xC0, 0xC0, ""},
    {4, 0xFFFFFF00, 7, 7, ""},
    {4, 0xFFFFFF0C, 0x4400, 0x4400, "\tDIVU_VCRDIV > 00004400\n"},
    {2, 0xFFFFFF0E, 0x4500, 0x4500, "\tDIVU_VCRDIV(low ) < 4500\n\tDIVU_VCRDIV(low ) > 00004500\n"},
    {2, 0xFFFFFF0A, 0x0003, 0x0003, "\tDIVU_DVCR(low ) < 0003\n\tDIVU_DVCR(low ) > 00000003\n"},
    {2, 0xFFFFFF08, 0x0001, 0x0001, "\tDIVU_DVCR(high) < 0001\n\tDIVU_DVCR(high) > 0001\n"},
    {4, 0xFFFFFF44, 0x89ABCDEF, 0x89ABCDEF, "\tUBC_BAMRA < 89ABCDEF\n\tUBC_BAMRA > 89ABCDEF\n"},
    {2, 0xFFFFFF62, 0x1357, 0x1357, "\tUBC_BARB(low ) < 1357\n\tUBC_BARB(low ) > 1357\n"},
    {4, 0xFFFFFF48, 0x12345678, 0x12340000, "\tUBC_BBRA < 12345678\n\tUBC_BBRA > 12340000\n"},
    {2, 0xFFFFFF78, 0x0040, 0x0040, "\tUBC_BRCR < 0040\n\tUBC_BRCR > 0040\n"},
    {4, 0xFFFFFFE8, 0xA55A1234, 0x00001234, "\tBSC_WCR < A55A1234\n\tBSC_WCR > 00001234\n"},
    {4, 0xFFFFFFEC, 0x00001234, 0x00000000, "\tBSC_MCR < 00001234\n\tBSC_MCR > 00000000\n"},
    {4, 0xFFFFFFF8, 0xA55A01FF, 0x000000FF, "\tBSC_RTCOR < A55A01FF\n\tBSC_RTCOR > 000000FF\n"},
};

TEST_F(OnChipTest, RegistersReadBackWithMasksFixedBitsAndTraces) {
    for (const RegCase& c : kRegs) {
        SCOPED_TRACE(testing::Message() << std::hex << c.addr << " width " << c.width);
        sh.VSR.store(0x0290);  // trace bit on
        con.capture_begin();
        w(c.width, c.addr, c.write);
        EXPECT_EQ(r(c.width, c.addr), c.read);
        EXPECT_EQ(con.capture_end(), c.lines);
        sh.VSR.store(0x0210);  // trace bit off: the same accesses print nothing
        con.capture_begin();
        w(c.width, c.addr, c.write);
        EXPECT_EQ(r(c.width, c.addr), c.read);
        EXPECT_EQ(con.capture_end(), "");
    }
}

TEST_F(OnChipTest, PriorityNibblesSplitAndPack) {
    mem.write2ba(1, 0xFFFFFEE2, 0x1234);
    EXPECT_EQ(mem.read1(1, 0xFFFFFEE3), 0x34);
    EXPECT_EQ(sh.ti3, 1);
    EXPECT_EQ(sh.ti2, 2);
    EXPECT_EQ(sh.ti1, 3);
    EXPECT_EQ(sh.ti0, 4);
    mem.write1(1, 0xFFFFFE60, 0xF7);
    EXPECT_EQ(sh.ti7, 15);
    EXPECT_EQ(sh.ti6, 7);
    EXPECT_EQ(mem.read2ba(1, 0xFFFFFE60), 0xF700);
}

TEST_F(OnChipTest, CompareRegisterSelectFollowsTocrBitFour) {
    mem.write1(1, 0xFFFFFE17, 0x10);
    mem.write1(1, 0xFFFFFE14, 0xAB);
    mem.write1(1, 0xFFFFFE15, 0xCD);
    EXPECT_EQ(sh.FRT_OCRB, 0xABCD);
    EXPECT_EQ(sh.FRT_OCRA, 0);
    mem.write1(1, 0xFFFFFE17, 0x00);
    EXPECT_EQ(mem.read1(1, 0xFFFFFE14), 0);
}

TEST_F(OnChipTest, KeyedBusControlWritesOnlyAddBits) {
    mem.write4ba(1, 0xFFFFFFE0, 0x00000001);  // no key
    EXPECT_EQ(mem.read4ba(1, 0xFFFFFFE0), 0x02F0u);
    mem.write4ba(1, 0xFFFFFFE0, 0xA55A0001);
    mem.write4ba(1, 0xFFFFFFE0, 0xA55A0000);
    EXPECT_EQ(mem.read4ba(1, 0xFFFFFFE0), 0x02F1u);
    EXPECT_EQ(mem.read2ba(1, 0xFFFFFFE2), 0x02F1);
    mem.write4ba(2, 0xFFFFFFE0, 0xA55AFFFF);  // the slave's bit 15 stays as reset made it
    EXPECT_EQ(sh2b.BSC_BCR1, 0x9FF3);
    mem.write4ba(1, 0xFFFFFFE4, 0xA55A0003);
    EXPECT_EQ(sh.BSC_BCR2, 0x00FC);
    mem.write4ba(1, 0xFFFFFFF0, 0xA55A0048);
    EXPECT_EQ(sh.BSC_RTCSR.load(), 0x48);
    EXPECT_EQ(mem.read2ba(1, 0xFFFFFFE0), 0xFFFF);  // 16-bit at the register itself: undecoded
}

TEST_F(OnChipTest, TwoProcessorsHaveSeparateRegisters) {
    mem.write4ba(1, 0xFFFFFF80, 0x11111111);
    mem.write4ba(2, 0xFFFFFF80, 0x22222222);
    EXPECT_EQ(sh2a.DMAC_SAR0, 0x11111111u);
    EXPECT_EQ(sh2b.DMAC_SAR0, 0x22222222u);
}

TEST_F(OnChipTest, WatchdogWordWriteAndStandby) {
    con.capture_begin();
    mem.write2ba(1, 0xFFFFFE80, 0xABCD);
    mem.write1(1, 0xFFFFFE91, 0x80);
    mem.write1(1, 0xFFFFFE82, 0x5F);
    EXPECT_EQ(con.capture_end(), "\tWDT_WTCSR+WDT_WTCNT < ABCD\n\tSBYCR < 80\n\tWDT_RSTCSR < 5F\n");
    EXPECT_EQ(sh.WDT_WTCSR, 0xAB);
    EXPECT_EQ(sh.WDT_WTCNT, 0xCD);
    EXPECT_EQ(mem.read1(1, 0xFFFFFE81), 0xCD);
    EXPECT_EQ(sh.WDT_RSTCSR, 0x5F);
}

TEST_F(OnChipTest, CacheArraysStoreFourBytesAndReadOne) {
    mem.write4ba(1, 0xC0000010, 0x11223344);
    EXPECT_EQ(mem.read4ba(1, 0xC0000010), 0x11u);
    EXPECT_EQ(mem.read4ba(1, 0xC0000013), 0x44u);
    EXPECT_EQ(sh.AMI, sh.CACHE_DATA_ARRAY + 0x10);
    EXPECT_EQ(sh.ATS, 0x10);
    mem.write1(1, 0xFFFFFE92, 0xC0);
    mem.write4ba(1, 0x60000000, 0xAABBCCDD);
    EXPECT_EQ(sh.CACHE_ADDR_ARRAY[3072], 0xAA);
    EXPECT_EQ(sh.CACHE_ADDR_ARRAY[3075], 0xDD);
    // near the end of an array the bytes past it are dropped
    uint8_t after = sh.CACHE_ADDR_ARRAY[0];
    mem.write4ba(1, 0xC0000FFE, 0x01020304);
    EXPECT_EQ(sh.CACHE_DATA_ARRAY[4094], 0x01);
    EXPECT_EQ(sh.CACHE_DATA_ARRAY[4095], 0x02);
    EXPECT_EQ(sh.CACHE_ADDR_ARRAY[0], after);
    mem.write1(1, 0xFFFFFE92, 0xC0);
    mem.write4ba(1, 0x600003FF, 0x01020304);
    EXPECT_EQ(sh.CACHE_ADDR_ARRAY[4095], 0x01);
    EXPECT_EQ(mem.read2ba(1, 0xC0000010), 0xFFFF);  // 16-bit: undecoded
}

TEST_F(OnChipTest, UndecodedAccessesReadAllOnesWithTheirLines) {
    con.capture_begin();
    EXPECT_EQ(mem.read2ba(1, 0xFFFFFE10), 0xFFFF);
    EXPECT_EQ(mem.read4ba(1, 0xFFFFFE60), 0xFFFFFFFFu);
    EXPECT_EQ(mem.read1(1, 0xFFFFFE30), 0xFF);
    mem.write1(1, 0xFFFFFE05, 0x12);
    mem.write2ba(1, 0xFFFF8010, 0x1234);  // SDRAM mode: accepted, no line
    mem.write4ba(1, 0xFFFF8010, 0x1234);
    mem.write2ba(1, 0xFFFFFF8C, 0x0001);  // DMA control by halves: undecoded, starts nothing
    EXPECT_EQ(con.capture_end(),
              "\t<device> R2 ADDR=FFFFFE10 PC=06001234\n"
              "\t<device> R4 ADDR=FFFFFE60 PC=06001234\n"
              "\t<device> R1 ADDR=FFFFFE30 PC=06001234\n"
              "\t<device> W1 ADDR=FFFFFE05 PC=06001234 DATA=12\n"
              "\t<device> W4 ADDR=FFFF8010 PC=06001234 DATA=00001234\n"
              "\t<device> W2 ADDR=FFFFFF8C PC=06001234 DATA=0001\n");
    sh.VSR.store(0x0210);
    con.capture_begin();
    EXPECT_EQ(mem.read2ba(1, 0xFFFFFE10), 0xFFFF);
    EXPECT_EQ(con.capture_end(), "");
}

TEST_F(OnChipTest, InputCaptureLatchesTheCounter) {
    sh.FRT_FRC = 0x1234;
    mem.write1(1, 0xFFFFFE10, 0x80);
    mem.write2ba(1, 0x21800000, 0);
    EXPECT_EQ(mem.read1(1, 0xFFFFFE18), 0x12);
    EXPECT_EQ(mem.read1(1, 0xFFFFFE19), 0x34 | 0xE0);
    EXPECT_EQ(mem.read1(1, 0xFFFFFE11), 0x80);
    EXPECT_EQ(sh.ISR1.load(), 0x01000000u);
}

}  // namespace
