// On-chip module registers through the bus: read-back, masks, fixed bits, traces.
#include <string>
#include <thread>

#include "host/shared_word.h"
#include "sh2_fixture.h"

namespace {

// A single machine serves a whole test here; unlike the map test, it is not rebuilt between
// accesses.
class OnChipTest : public Sh2Fixture {
protected:
    void SetUp() override {
        Sh2Fixture::SetUp();
        // Pinned so that undecoded lines show PC=06001234, the value the expected strings spell
        // out.
        sh.PC = 0x06001234;
    }
};

// One register access, a write of write followed by a read that must return read.
struct RegCase {
    int width;
    uint32_t addr;
    // The two values differ where bits are masked or fixed. For example, DMAC_TCR1 keeps only 24
    // bits (FFFFFFFF reads 00FFFFFF), and FRT_TOCR turns EF into E3.
    uint32_t write, read;
    const char* lines;  // write line then read line, with the trace bit on
};

// The rows run in order on one machine, so each row sees the state left by the rows above it. A
// row holding only a read line, like FRT_FICR, has a silent write. An empty string, like
// 0xFFFFFE92, means both accesses are silent.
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
    // the rest of the map, one row per register and access width
    {1, 0xFFFFFE01, 0x12, 0x12, "\tSCI_BRR < 12\n\tSCI_BRR > 12\n"},
    {1, 0xFFFFFE02, 0x30, 0x30, "\tSCI_SCR < 30\n\tSCI_SCR > 30\n"},
    {1, 0xFFFFFE15, 0x34, 0x34, "\tFRT_OCRA(low ) < 34\n\tFRT_OCRA(low ) > 34\n"},
    {1, 0xFFFFFE60, 0xF7, 0xF7, "\tINTC_IPRB(high) < F7\n\tINTC_IPRB(high) > F7\n"},
    {2, 0xFFFFFE60, 0x1234, 0x1234, "\tINTC_IPRB < 1234\n\tINTC_IPRB > 1234\n"},
    {1, 0xFFFFFEE2, 0x56, 0x56, "\tINTC_IPRA(high) < 56\n\tINTC_IPRA(high) > 56\n"},
    {1, 0xFFFFFEE3, 0x78, 0x78, "\tINTC_IPRA(low ) < 78\n\tINTC_IPRA(low ) > 78\n"},
    {1, 0xFFFFFE62, 0x45, 0x45, "\tINTC_VCRA(high) < 45\n\tINTC_VCRA(high) > 45\n"},
    {1, 0xFFFFFE63, 0x46, 0x46, "\tINTC_VCRA(low ) < 46\n\tINTC_VCRA(low ) > 46\n"},
    {2, 0xFFFFFE64, 0x4748, 0x4748, "\tINTC_VCRB < 4748\n\tINTC_VCRB > 4748\n"},
    {1, 0xFFFFFE64, 0x49, 0x49, "\tINTC_VCRB(high) < 49\n\tINTC_VCRB(high) > 49\n"},
    {1, 0xFFFFFE65, 0x4A, 0x4A, "\tINTC_VCRB(low ) < 4A\n\tINTC_VCRB(low ) > 4A\n"},
    {2, 0xFFFFFE66, 0x4B4C, 0x4B4C, "\tINTC_VCRC < 4B4C\n\tINTC_VCRC > 4B4C\n"},
    {1, 0xFFFFFE66, 0x4D, 0x4D, "\tINTC_VCRC(high) < 4D\n\tINTC_VCRC(high) > 4D\n"},
    {1, 0xFFFFFE67, 0x4E, 0x4E, "\tINTC_VCRC(low ) < 4E\n\tINTC_VCRC(low ) > 4E\n"},
    {2, 0xFFFFFE68, 0x4F50, 0x4F50, "\tINTC_VCRD < 4F50\n\tINTC_VCRD > 4F50\n"},
    {1, 0xFFFFFE68, 0x51, 0x51, "\tINTC_VCRD(high) < 51\n\tINTC_VCRD(high) > 51\n"},
    {1, 0xFFFFFEE0, 0x80, 0x80, "\tINTC_ICR(high) < 80\n\tINTC_ICR(high) > 80\n"},
    {1, 0xFFFFFEE1, 0x01, 0x01, "\tINTC_ICR(low ) < 01\n\tINTC_ICR(low ) > 01\n"},
    {2, 0xFFFFFEE4, 0x6869, 0x6869, "\tINTC_VCRWDT < 6869\n\tINTC_VCRWDT > 6869\n"},
    {1, 0xFFFFFEE5, 0x6A, 0x6A, "\tINTC_VCRWDT(low ) < 6A\n\tINTC_VCRWDT(low ) > 6A\n"},
    {1, 0xFFFFFE72, 0x02, 0x02, "\tDMAC_DRCR1 < 02\n\tDMAC_DRCR1 > 02\n"},
    {4, 0xFFFFFF84, 0x06002000, 0x06002000, "\tDMAC_DAR0 < 06002000\n\tDMAC_DAR0 > 06002000\n"},
    {4, 0xFFFFFF88, 0x12345678, 0x00345678, "\tDMAC_TCR0 < 12345678\n\tDMAC_TCR0 > 00345678\n"},
    {4, 0xFFFFFF8C, 0x00005401, 0x00005401, "\tDMAC_CHCR0 < 00005401\n\tDMAC_CHCR0 > 00005401\n"},
    {4, 0xFFFFFF90, 0x06003000, 0x06003000, "\tDMAC_SAR1 < 06003000\n\tDMAC_SAR1 > 06003000\n"},
    {4, 0xFFFFFF94, 0x06004000, 0x06004000, "\tDMAC_DAR1 < 06004000\n\tDMAC_DAR1 > 06004000\n"},
    {4, 0xFFFFFF9C, 0x00005400, 0x00005400, "\tDMAC_CHCR1 < 00005400\n\tDMAC_CHCR1 > 00005400\n"},
    {4, 0xFFFFFFA0, 0x00004500, 0x00004500, "\tDMAC_VCRDMA0 < 00004500\n\tDMAC_VCRDMA0 > 00004500\n"},
    {4, 0xFFFFFFB0, 0x00000006, 0x00000006, "\tDMAC_DMAOR < 00000006\n\tDMAC_DMAOR > 00000006\n"},
    {2, 0xFFFFFF0C, 0x0001, 0x0001, "\tDIVU_VCRDIV(high) < 0001\n\tDIVU_VCRDIV(high) > 00000001\n"},
    {4, 0xFFFFFF40, 0x01234567, 0x01234567, "\tUBC_BARA < 01234567\n\tUBC_BARA > 01234567\n"},
    {2, 0xFFFFFF40, 0x89AB, 0x89AB, "\tUBC_BARA(high) < 89AB\n\tUBC_BARA(high) > 89AB\n"},
    {2, 0xFFFFFF42, 0xCDEF, 0xCDEF, "\tUBC_BARA(low ) < CDEF\n\tUBC_BARA(low ) > CDEF\n"},
    {2, 0xFFFFFF44, 0x0102, 0x0102, "\tUBC_BAMRA(high) < 0102\n\tUBC_BAMRA(high) > 0102\n"},
    {2, 0xFFFFFF46, 0x0304, 0x0304, "\tUBC_BAMRA(low ) < 0304\n\tUBC_BAMRA(low ) > 0304\n"},
    {2, 0xFFFFFF48, 0x00A4, 0x00A4, "\tUBC_BBRA < 00A4\n\tUBC_BBRA > 00A4\n"},
    {4, 0xFFFFFF60, 0x11223344, 0x11223344, "\tUBC_BARB < 11223344\n\tUBC_BARB > 11223344\n"},
    {2, 0xFFFFFF60, 0x5566, 0x5566, "\tUBC_BARB(high) < 5566\n\tUBC_BARB(high) > 5566\n"},
    {4, 0xFFFFFF64, 0x778899AA, 0x778899AA, "\tUBC_BAMRB < 778899AA\n\tUBC_BAMRB > 778899AA\n"},
    {2, 0xFFFFFF64, 0xBBCC, 0xBBCC, "\tUBC_BAMRB(high) < BBCC\n\tUBC_BAMRB(high) > BBCC\n"},
    {2, 0xFFFFFF66, 0xDDEE, 0xDDEE, "\tUBC_BAMRB(low ) < DDEE\n\tUBC_BAMRB(low ) > DDEE\n"},
    {2, 0xFFFFFF68, 0x00B4, 0x00B4, "\tUBC_BBRB < 00B4\n\tUBC_BBRB > 00B4\n"},
    {4, 0xFFFFFF68, 0x00C4FFFF, 0x00C40000, "\tUBC_BBRB < 00C4FFFF\n\tUBC_BBRB > 00C40000\n"},
    {4, 0xFFFFFF70, 0xCAFEBABE, 0xCAFEBABE, "\tUBC_BDRB < CAFEBABE\n\tUBC_BDRB > CAFEBABE\n"},
    {2, 0xFFFFFF70, 0x1111, 0x1111, "\tUBC_BDRB(high) < 1111\n\tUBC_BDRB(high) > 1111\n"},
    {2, 0xFFFFFF72, 0x2222, 0x2222, "\tUBC_BDRB(low ) < 2222\n\tUBC_BDRB(low ) > 2222\n"},
    {4, 0xFFFFFF74, 0xFFFF0000, 0xFFFF0000, "\tUBC_BDMRB < FFFF0000\n\tUBC_BDMRB > FFFF0000\n"},
    {2, 0xFFFFFF74, 0x3333, 0x3333, "\tUBC_BDMRB(high) < 3333\n\tUBC_BDMRB(high) > 3333\n"},
    {2, 0xFFFFFF76, 0x4444, 0x4444, "\tUBC_BDMRB(low ) < 4444\n\tUBC_BDMRB(low ) > 4444\n"},
    {4, 0xFFFFFF78, 0x00D0ABCD, 0x00D00000, "\tUBC_BRCR < 00D0ABCD\n\tUBC_BRCR > 00D00000\n"},
    {4, 0xFFFFFFE0, 0x00000001, 0x000002F0, "\tBSC_BCR1 < 00000001\n\tBSC_BCR1 > 000002F0\n"},
    {4, 0xFFFFFFE4, 0xA55A0003, 0x000000FC, "\tBSC_BCR2 < A55A0003\n\tBSC_BCR2 > 000000FC\n"},
    {4, 0xFFFFFFF0, 0xA55A0048, 0x00000048, "\tBSC_RTCSR < A55A0048\n\tBSC_RTCSR > 00000048\n"},
    {4, 0xFFFFFFF4, 0xA55A0012, 0x00000012, "\tBSC_RTCNT < A55A0012\n\tBSC_RTCNT > 00000012\n"},
};

TEST_F(OnChipTest, RegistersReadBackWithMasksFixedBitsAndTraces) {
    for (const RegCase& c : kRegs) {
        SCOPED_TRACE(testing::Message() << std::hex << c.addr << " width " << c.width);
        // Bit 0x80 of 0x0290 turns tracing on; 0x0210 below is the same word with that bit clear.
        sh.VSR.store(0x0290);  // trace bit on
        con.capture_begin();
        bus_write(c.width, c.addr, c.write);
        EXPECT_EQ(bus_read(c.width, c.addr), c.read);
        // The trace can show a different value from the one returned. FRT_TIER written 00 traces
        // "> 00" but returns 01.
        EXPECT_EQ(con.capture_end(), c.lines);
        sh.VSR.store(0x0210);  // trace bit off: the same accesses print nothing
        con.capture_begin();
        // The write is repeated, so the expected read must also hold after a second identical
        // write. FRT_FTCSR written FF still reads 01.
        bus_write(c.width, c.addr, c.write);
        EXPECT_EQ(bus_read(c.width, c.addr), c.read);
        EXPECT_EQ(con.capture_end(), "");
    }
}

// One read with no write before it; value is the result at reset.
struct ReadCase {
    int width;
    uint32_t addr;
    uint32_t value;
    const char* line;
};

// Read-only forms, at their reset values.
const ReadCase kReads[] = {
    {2, 0xFFFFFFE2, 0x02F0, "\tBSC_BCR1 > 02F0\n"},     {2, 0xFFFFFFE6, 0x00FC, "\tBSC_BCR2 > 00FC\n"},
    {2, 0xFFFFFFEA, 0xAAFF, "\tBSC_WCR > AAFF\n"},      {2, 0xFFFFFFEE, 0x0000, "\tBSC_MCR > 0000\n"},
    {2, 0xFFFFFFF2, 0x0080, "\tBSC_RTCSR > 0080\n"},    {2, 0xFFFFFFF6, 0x0000, "\tBSC_RTCNT > 0000\n"},
    {2, 0xFFFFFFFA, 0x0000, "\tBSC_RTCOR > 0000\n"},    {4, 0xFFFFFFE8, 0xAAFF, "\tBSC_WCR > 0000AAFF\n"},
    {1, 0xFFFFFE05, 0x00, "\tSCI_RDR > 00\n"},          {1, 0xFFFFFE04, 0x84, "\tSCI_SSR > 84\n"},
    {1, 0xFFFFFE80, 0x00, "\tWDT_WTCSR > 00\n"},        {1, 0xFFFFFE81, 0x00, "\tWDT_WTCNT > 00\n"},
    {1, 0xFFFFFE83, 0x00, "\tWDT_RSTCSR > 00\n"},       {1, 0xFFFFFE92, 0x00, ""},
    {4, 0xFFFFFF04, 0, ""},                              {4, 0xFFFFFF08, 0, ""},
    {4, 0xFFFFFF10, 0, ""},                              {4, 0xFFFFFF14, 0, ""},
};

// Each read is made twice, with the trace bit on and then off. Reads must not change the value,
// since both passes expect the same one.
TEST_F(OnChipTest, ReadOnlyFormsAtResetValues) {
    for (const ReadCase& c : kReads) {
        SCOPED_TRACE(testing::Message() << std::hex << c.addr << " width " << c.width);
        for (uint16_t vsr : {uint16_t(0x0290), uint16_t(0x0210)}) {
            sh.VSR.store(vsr);
            con.capture_begin();
            EXPECT_EQ(bus_read(c.width, c.addr), c.value);
            // Only the pass whose switch word has bit 0x80 set expects the line. Rows with an
            // empty line, like the DIVU longs at 0xFFFFFF04, stay silent either way.
            EXPECT_EQ(con.capture_end(), vsr & 0x80 ? c.line : "");
        }
    }
}

TEST_F(OnChipTest, PriorityNibblesSplitAndPack) {
    // A word write to IPRA fills four nibble fields, top nibble first. For 0x1234, ti3 gets 1, ti2
    // gets 2, ti1 gets 3 and ti0 gets 4. A byte read of the low half packs ti1 and ti0 back into
    // 0x34.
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
    // Setting TOCR bit 4 (0x10) redirects the compare-register bytes at 0xFFFFFE14 and 0xFFFFFE15
    // to OCRB. Both the traces and the stored value follow, while FRT_OCRA stays 0.
    mem.write1(1, 0xFFFFFE17, 0x10);
    con.capture_begin();
    mem.write1(1, 0xFFFFFE14, 0xAB);
    mem.write1(1, 0xFFFFFE15, 0xCD);
    EXPECT_EQ(mem.read1(1, 0xFFFFFE14), 0xAB);
    EXPECT_EQ(mem.read1(1, 0xFFFFFE15), 0xCD);
    EXPECT_EQ(con.capture_end(),
              "\tFRT_OCRB(high) < AB\n\tFRT_OCRB(low ) < CD\n\tFRT_OCRB(high) > AB\n\tFRT_OCRB(low ) > CD\n");
    EXPECT_EQ(sh.FRT_OCRB, 0xABCD);
    EXPECT_EQ(sh.FRT_OCRA, 0);
    // Clearing the bit sends 0xFFFFFE14 back to OCRA, whose high byte is still 0.
    mem.write1(1, 0xFFFFFE17, 0x00);
    EXPECT_EQ(mem.read1(1, 0xFFFFFE14), 0);
}

TEST_F(OnChipTest, KeyedBusControlWritesOnlyAddBits) {
    // Without A55A in the top half the write is dropped, and BCR1 keeps its reset value 02F0.
    mem.write4ba(1, 0xFFFFFFE0, 0x00000001);  // no key
    EXPECT_EQ(mem.read4ba(1, 0xFFFFFFE0), 0x02F0u);
    // Keyed writes set bits but do not clear them. 02F0 becomes 02F1 after the first write and
    // stays 02F1 after the keyed 0000.
    mem.write4ba(1, 0xFFFFFFE0, 0xA55A0001);
    mem.write4ba(1, 0xFFFFFFE0, 0xA55A0000);
    EXPECT_EQ(mem.read4ba(1, 0xFFFFFFE0), 0x02F1u);
    // A word read at 0xFFFFFFE2 returns the low half of the register at 0xFFFFFFE0.
    EXPECT_EQ(mem.read2ba(1, 0xFFFFFFE2), 0x02F1);
    // The first argument picks the processor. With FFFF keyed in, the slave's BCR1 becomes 9FF3:
    // not every bit can be set, and bit 15 is as reset left it.
    mem.write4ba(2, 0xFFFFFFE0, 0xA55AFFFF);  // the slave's bit 15 stays as reset made it
    EXPECT_EQ(sh2b.BSC_BCR1, 0x9FF3);
    // A keyed 0003 leaves BCR2 at 00FC, its reset value; the map test likewise reads 00FC after
    // A55A3CC3.
    mem.write4ba(1, 0xFFFFFFE4, 0xA55A0003);
    EXPECT_EQ(sh.BSC_BCR2, 0x00FC);
    mem.write4ba(1, 0xFFFFFFF0, 0xA55A0048);
    EXPECT_EQ(sh.BSC_RTCSR.load(), 0x48);
    // Only 4-byte accesses reach BCR1 at its own address; a 16-bit read there returns all ones.
    EXPECT_EQ(mem.read2ba(1, 0xFFFFFFE0), 0xFFFF);  // 16-bit at the register itself: undecoded
}

// Register state is per processor. Writes through processor 1 and processor 2 to the same address
// land in sh2a and sh2b respectively.
TEST_F(OnChipTest, TwoProcessorsHaveSeparateRegisters) {
    mem.write4ba(1, 0xFFFFFF80, 0x11111111);
    mem.write4ba(2, 0xFFFFFF80, 0x22222222);
    EXPECT_EQ(sh2a.DMAC_SAR0, 0x11111111u);
    EXPECT_EQ(sh2b.DMAC_SAR0, 0x22222222u);
}

TEST_F(OnChipTest, WatchdogWordWriteAndStandby) {
    con.capture_begin();
    // A word write at 0xFFFFFE80 prints one combined line and splits its value: high byte AB into
    // WTCSR, low byte CD into WTCNT. Byte writes there are undecoded, as the map test shows.
    mem.write2ba(1, 0xFFFFFE80, 0xABCD);
    mem.write1(1, 0xFFFFFE91, 0x80);
    // RSTCSR is written by a byte at 0xFFFFFE82 but read back at 0xFFFFFE83; the check below reads
    // the field directly.
    mem.write1(1, 0xFFFFFE82, 0x5F);
    EXPECT_EQ(con.capture_end(), "\tWDT_WTCSR+WDT_WTCNT < ABCD\n\tSBYCR < 80\n\tWDT_RSTCSR < 5F\n");
    EXPECT_EQ(sh.WDT_WTCSR, 0xAB);
    EXPECT_EQ(sh.WDT_WTCNT, 0xCD);
    EXPECT_EQ(mem.read1(1, 0xFFFFFE81), 0xCD);
    EXPECT_EQ(sh.WDT_RSTCSR, 0x5F);
}

TEST_F(OnChipTest, CacheArraysStoreFourBytesAndReadOne) {
    // A long write stores all four bytes high byte first. A long read returns only the single byte
    // at its address: 0x11 at offset 0x10 and 0x44 at 0x13.
    mem.write4ba(1, 0xC0000010, 0x11223344);
    EXPECT_EQ(mem.read4ba(1, 0xC0000010), 0x11u);
    EXPECT_EQ(mem.read4ba(1, 0xC0000013), 0x44u);
    EXPECT_EQ(sh.AMI, sh.CACHE_DATA_ARRAY + 0x10);
    EXPECT_EQ(sh.ATS, 0x10);
    // With 0xC0 in the byte at 0xFFFFFE92, a long write at 0x60000000 lands in CACHE_ADDR_ARRAY at
    // indexes 3072 to 3075, high byte first.
    mem.write1(1, 0xFFFFFE92, 0xC0);
    mem.write4ba(1, 0x60000000, 0xAABBCCDD);
    EXPECT_EQ(sh.CACHE_ADDR_ARRAY[3072], 0xAA);
    EXPECT_EQ(sh.CACHE_ADDR_ARRAY[3075], 0xDD);
    // near the end of an array the bytes past it are dropped
    uint8_t after = sh.CACHE_ADDR_ARRAY[0];
    // Only two bytes fit before the end of the 4096-byte data array: 01 and 02 are stored, 03 and
    // 04 are dropped, and CACHE_ADDR_ARRAY[0] keeps its earlier value.
    mem.write4ba(1, 0xC0000FFE, 0x01020304);
    EXPECT_EQ(sh.CACHE_DATA_ARRAY[4094], 0x01);
    EXPECT_EQ(sh.CACHE_DATA_ARRAY[4095], 0x02);
    EXPECT_EQ(sh.CACHE_ADDR_ARRAY[0], after);
    mem.write1(1, 0xFFFFFE92, 0xC0);
    // At 0x600003FF only the first byte, 01, fits and lands at index 4095, the last of the address
    // array.
    mem.write4ba(1, 0x600003FF, 0x01020304);
    EXPECT_EQ(sh.CACHE_ADDR_ARRAY[4095], 0x01);
    // Cache arrays decode only byte and long accesses; a word read returns all ones.
    EXPECT_EQ(mem.read2ba(1, 0xC0000010), 0xFFFF);  // 16-bit: undecoded
}

TEST_F(OnChipTest, UndecodedAccessesReadAllOnesWithTheirLines) {
    con.capture_begin();
    // Each access uses a width or address with no register behind it. FRT_TIER decodes only as a
    // byte, IPRB only as a byte or word, 0xFFFFFE30 not at all, and SCI_RDR only for reads.
    EXPECT_EQ(mem.read2ba(1, 0xFFFFFE10), 0xFFFF);
    EXPECT_EQ(mem.read4ba(1, 0xFFFFFE60), 0xFFFFFFFFu);
    EXPECT_EQ(mem.read1(1, 0xFFFFFE30), 0xFF);
    mem.write1(1, 0xFFFFFE05, 0x12);
    // A word write at 0xFFFF8010 is taken silently, which is why the expected text has no line for
    // it. A long write at the same address prints the undecoded line.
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
    // With the trace bit cleared, the same undecoded read still returns all ones but prints
    // nothing.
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
    // The captured 0x1234 reads back split across the two bytes. The low byte also has 0xE0 forced
    // on, giving 0xF4, the same bits the map test sees as E0 at reset.
    EXPECT_EQ(mem.read1(1, 0xFFFFFE19), 0x34 | 0xE0);
    // The capture sets bit 7 of FTCSR and sets ISR1 to 0x01000000.
    EXPECT_EQ(mem.read1(1, 0xFFFFFE11), 0x80);
    EXPECT_EQ(sh.ISR1.load(), 0x01000000u);
}

// The time base counts FRT_FRC on its own thread while the program writes one byte of
// it: the write keeps the other byte, counts made meanwhile included.
TEST_F(OnChipTest, CounterByteWriteKeepsTheCountsOfTheOtherByte) {
    // Tracing is off, so 200000 byte writes do not flood the console capture.
    sh.VSR.store(0x0210);  // no trace lines
    sh.FRT_FRC = 0x0080;
    constexpr int kRounds = 200000;
    std::thread time_base([this] {
        for (int i = 0; i < kRounds; ++i) {  // up and down again: the low byte ends where it began
            // Adding 0xFFFF after adding 1 returns the 16-bit counter to where it was. The low
            // byte swings between 0x80 and 0x81 and ends at 0x80.
            word::fetch_add(sh.FRT_FRC, 1);
            word::fetch_add(sh.FRT_FRC, 0xFFFF);
        }
    });
    // Each write replaces only the high byte. If a count landed between reading and storing the
    // low byte and was lost, the result would be off by one, for example 0x1281 instead of 0x1280.
    for (int i = 0; i < kRounds; ++i) mem.write1(1, 0xFFFFFE12, 0x12);
    time_base.join();
    // The high byte comes from the writes, and the low byte holds the thread's net count of zero.
    EXPECT_EQ(word::load(sh.FRT_FRC), 0x1280);
}

}  // namespace
