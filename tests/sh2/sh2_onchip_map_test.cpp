// The whole on-chip register map, byte for byte: every access of every width to every
// address from 0xFFFFFE00 to 0xFFFFFFFF, each on a freshly built machine with the
// device-access trace on. A write of a fixed pattern, then a read: the table lists
// every address and width that decodes in either direction, with both trace lines and
// the value read back; every access it does not list is undecoded.
#include <algorithm>
#include <iterator>
#include <string>

#include "sh2_fixture.h"

namespace {

struct MapRow {
    // Access size in bytes, 1, 2 or 4; it also indexes kPattern, so it picks the value that was
    // written.
    int width;
    // The exact start address. An unaligned word or long access matches only a row listed at its
    // own address, or no row at all.
    uint32_t addr;
    const char* write_line;  // the write of kPattern[width]
    const char* read_line;   // the read that follows it
    // This can differ from the value in read_line. At 0xFFFFFE10 the byte trace shows 5A while 5B
    // is returned, and at 0xFFFFFE19 the trace shows 00 while E0 is returned.
    uint32_t read;           // the value it returns
};

// Each byte differs, so a piece taken from the wrong place shows; the long carries the
// bus state controller's key, so its keyed writes take effect.
constexpr uint32_t kPattern[5] = {0, 0x5A, 0x5AC3, 0, 0xA55A3CC3};

// Searched by width and address for each of the 1536 accesses. An empty string means that
// direction printed nothing. A row with both strings empty, such as the byte at 0xFFFFFE92, is a
// silent decoded access that reads back 5A; an undecoded access would print lines instead. A
// "<device>" string in one column means only that direction is undecoded, as with the write-only
// WDT_RSTCSR byte at 0xFFFFFE82.
const MapRow kMap[] = {
    {1, 0xFFFFFE00, "\tSCI_SMR < 5A\n", "\tSCI_SMR > 5A\n", 0x5A},
    {1, 0xFFFFFE01, "\tSCI_BRR < 5A\n", "\tSCI_BRR > 5A\n", 0x5A},
    {1, 0xFFFFFE02, "\tSCI_SCR < 5A\n", "\tSCI_SCR > 5A\n", 0x5A},
    {1, 0xFFFFFE03, "\tSCI_TDR < 5A\n", "\tSCI_TDR > 5A\n", 0x5A},
    {1, 0xFFFFFE04, "\tSCI_SSR < 5A\n", "\tSCI_SSR > 84\n", 0x84},
    {1, 0xFFFFFE05, "\t<device> W1 ADDR=FFFFFE05 PC=06001234 DATA=5A\n", "\tSCI_RDR > 00\n", 0x0},
    {1, 0xFFFFFE10, "\tFRT_TIER < 5A\n", "\tFRT_TIER > 5A\n", 0x5B},
    {1, 0xFFFFFE11, "\tFRT_FTCSR < 5A\n", "\tFRT_FTCSR > 00\n", 0x0},
    {1, 0xFFFFFE12, "\tFRT_FRC(high) < 5A\n", "\tFRT_FRC(high) > 5A\n", 0x5A},
    {1, 0xFFFFFE13, "\tFRT_FRC(low ) < 5A\n", "\tFRT_FRC(low ) > 5A\n", 0x5A},
    {1, 0xFFFFFE14, "\tFRT_OCRA(high) < 5A\n", "\tFRT_OCRA(high) > 5A\n", 0x5A},
    {1, 0xFFFFFE15, "\tFRT_OCRA(low ) < 5A\n", "\tFRT_OCRA(low ) > 5A\n", 0x5A},
    {1, 0xFFFFFE16, "\tFRT_TCR < 5A\n", "\tFRT_TCR > 02\n", 0x2},
    {1, 0xFFFFFE17, "\tFRT_TOCR < 5A\n", "\tFRT_TOCR > 52\n", 0x52},
    {1, 0xFFFFFE18, "", "\tFRT_FICR(high) > 00\n", 0x0},
    {1, 0xFFFFFE19, "", "\tFRT_FICR(low ) > 00\n", 0xE0},
    {1, 0xFFFFFE60, "\tINTC_IPRB(high) < 5A\n", "\tINTC_IPRB(high) > 5A\n", 0x5A},
    {1, 0xFFFFFE61, "\tINTC_IPRB(low ) < 5A\n", "\tINTC_IPRB(low ) > 5A\n", 0x5A},
    {1, 0xFFFFFE62, "\tINTC_VCRA(high) < 5A\n", "\tINTC_VCRA(high) > 5A\n", 0x5A},
    {1, 0xFFFFFE63, "\tINTC_VCRA(low ) < 5A\n", "\tINTC_VCRA(low ) > 5A\n", 0x5A},
    {1, 0xFFFFFE64, "\tINTC_VCRB(high) < 5A\n", "\tINTC_VCRB(high) > 5A\n", 0x5A},
    {1, 0xFFFFFE65, "\tINTC_VCRB(low ) < 5A\n", "\tINTC_VCRB(low ) > 5A\n", 0x5A},
    {1, 0xFFFFFE66, "\tINTC_VCRC(high) < 5A\n", "\tINTC_VCRC(high) > 5A\n", 0x5A},
    {1, 0xFFFFFE67, "\tINTC_VCRC(low ) < 5A\n", "\tINTC_VCRC(low ) > 5A\n", 0x5A},
    {1, 0xFFFFFE68, "\tINTC_VCRD(high) < 5A\n", "\tINTC_VCRD(high) > 5A\n", 0x5A},
    {1, 0xFFFFFE69, "\tINTC_VCRD(low ) < 5A\n", "\tINTC_VCRD(low ) > 5A\n", 0x5A},
    {1, 0xFFFFFE71, "\tDMAC_DRCR0 < 5A\n", "\tDMAC_DRCR0 > 5A\n", 0x5A},
    {1, 0xFFFFFE72, "\tDMAC_DRCR1 < 5A\n", "\tDMAC_DRCR1 > 5A\n", 0x5A},
    {1, 0xFFFFFE80, "\t<device> W1 ADDR=FFFFFE80 PC=06001234 DATA=5A\n", "\tWDT_WTCSR > 00\n", 0x0},
    {1, 0xFFFFFE81, "\t<device> W1 ADDR=FFFFFE81 PC=06001234 DATA=5A\n", "\tWDT_WTCNT > 00\n", 0x0},
    {1, 0xFFFFFE82, "\tWDT_RSTCSR < 5A\n", "\t<device> R1 ADDR=FFFFFE82 PC=06001234\n", 0xFF},
    {1, 0xFFFFFE83, "\t<device> W1 ADDR=FFFFFE83 PC=06001234 DATA=5A\n", "\tWDT_RSTCSR > 00\n", 0x0},
    {1, 0xFFFFFE91, "\tSBYCR < 5A\n", "\t<device> R1 ADDR=FFFFFE91 PC=06001234\n", 0xFF},
    {1, 0xFFFFFE92, "", "", 0x5A},
    {1, 0xFFFFFEE0, "\tINTC_ICR(high) < 5A\n", "\tINTC_ICR(high) > 5A\n", 0x5A},
    {1, 0xFFFFFEE1, "\tINTC_ICR(low ) < 5A\n", "\tINTC_ICR(low ) > 5A\n", 0x5A},
    {1, 0xFFFFFEE2, "\tINTC_IPRA(high) < 5A\n", "\tINTC_IPRA(high) > 5A\n", 0x5A},
    {1, 0xFFFFFEE3, "\tINTC_IPRA(low ) < 5A\n", "\tINTC_IPRA(low ) > 5A\n", 0x5A},
    {1, 0xFFFFFEE4, "\tINTC_VCRWDT(high) < 5A\n", "\tINTC_VCRWDT(high) > 5A\n", 0x5A},
    {1, 0xFFFFFEE5, "\tINTC_VCRWDT(low ) < 5A\n", "\tINTC_VCRWDT(low ) > 5A\n", 0x5A},
    {2, 0xFFFFFE60, "\tINTC_IPRB < 5AC3\n", "\tINTC_IPRB > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFE62, "\tINTC_VCRA < 5AC3\n", "\tINTC_VCRA > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFE64, "\tINTC_VCRB < 5AC3\n", "\tINTC_VCRB > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFE66, "\tINTC_VCRC < 5AC3\n", "\tINTC_VCRC > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFE68, "\tINTC_VCRD < 5AC3\n", "\tINTC_VCRD > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFE80, "\tWDT_WTCSR+WDT_WTCNT < 5AC3\n", "\t<device> R2 ADDR=FFFFFE80 PC=06001234\n", 0xFFFF},
    {2, 0xFFFFFEE0, "\tINTC_ICR < 5AC3\n", "\tINTC_ICR > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFEE2, "\tINTC_IPRA < 5AC3\n", "\tINTC_IPRA > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFEE4, "\tINTC_VCRWDT < 5AC3\n", "\tINTC_VCRWDT > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF08, "\tDIVU_DVCR(high) < 5AC3\n", "\tDIVU_DVCR(high) > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF0A, "\tDIVU_DVCR(low ) < 5AC3\n", "\tDIVU_DVCR(low ) > 00005AC3\n", 0x5AC3},
    {2, 0xFFFFFF0C, "\tDIVU_VCRDIV(high) < 5AC3\n", "\tDIVU_VCRDIV(high) > 00005AC3\n", 0x5AC3},
    {2, 0xFFFFFF0E, "\tDIVU_VCRDIV(low ) < 5AC3\n", "\tDIVU_VCRDIV(low ) > 00005AC3\n", 0x5AC3},
    {2, 0xFFFFFF40, "\tUBC_BARA(high) < 5AC3\n", "\tUBC_BARA(high) > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF42, "\tUBC_BARA(low ) < 5AC3\n", "\tUBC_BARA(low ) > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF44, "\tUBC_BAMRA(high) < 5AC3\n", "\tUBC_BAMRA(high) > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF46, "\tUBC_BAMRA(low ) < 5AC3\n", "\tUBC_BAMRA(low ) > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF48, "\tUBC_BBRA < 5AC3\n", "\tUBC_BBRA > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF60, "\tUBC_BARB(high) < 5AC3\n", "\tUBC_BARB(high) > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF62, "\tUBC_BARB(low ) < 5AC3\n", "\tUBC_BARB(low ) > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF64, "\tUBC_BAMRB(high) < 5AC3\n", "\tUBC_BAMRB(high) > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF66, "\tUBC_BAMRB(low ) < 5AC3\n", "\tUBC_BAMRB(low ) > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF68, "\tUBC_BBRB < 5AC3\n", "\tUBC_BBRB > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF70, "\tUBC_BDRB(high) < 5AC3\n", "\tUBC_BDRB(high) > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF72, "\tUBC_BDRB(low ) < 5AC3\n", "\tUBC_BDRB(low ) > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF74, "\tUBC_BDMRB(high) < 5AC3\n", "\tUBC_BDMRB(high) > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF76, "\tUBC_BDMRB(low ) < 5AC3\n", "\tUBC_BDMRB(low ) > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFF78, "\tUBC_BRCR < 5AC3\n", "\tUBC_BRCR > 5AC3\n", 0x5AC3},
    {2, 0xFFFFFFE2, "\t<device> W2 ADDR=FFFFFFE2 PC=06001234 DATA=5AC3\n", "\tBSC_BCR1 > 02F0\n", 0x2F0},
    {2, 0xFFFFFFE6, "\t<device> W2 ADDR=FFFFFFE6 PC=06001234 DATA=5AC3\n", "\tBSC_BCR2 > 00FC\n", 0xFC},
    {2, 0xFFFFFFEA, "\t<device> W2 ADDR=FFFFFFEA PC=06001234 DATA=5AC3\n", "\tBSC_WCR > AAFF\n", 0xAAFF},
    {2, 0xFFFFFFEE, "\t<device> W2 ADDR=FFFFFFEE PC=06001234 DATA=5AC3\n", "\tBSC_MCR > 0000\n", 0x0},
    {2, 0xFFFFFFF2, "\t<device> W2 ADDR=FFFFFFF2 PC=06001234 DATA=5AC3\n", "\tBSC_RTCSR > 0080\n", 0x80},
    {2, 0xFFFFFFF6, "\t<device> W2 ADDR=FFFFFFF6 PC=06001234 DATA=5AC3\n", "\tBSC_RTCNT > 0000\n", 0x0},
    {2, 0xFFFFFFFA, "\t<device> W2 ADDR=FFFFFFFA PC=06001234 DATA=5AC3\n", "\tBSC_RTCOR > 0000\n", 0x0},
    {4, 0xFFFFFF00, "", "", 0xA55A3CC3},
    {4, 0xFFFFFF04, "", "", 0x7FFFFFF},
    {4, 0xFFFFFF08, "", "", 0xA55A3CC3},
    {4, 0xFFFFFF0C, "", "\tDIVU_VCRDIV > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFF10, "", "", 0xA55A3CC3},
    {4, 0xFFFFFF14, "", "", 0x7FFFFFF},
    {4, 0xFFFFFF40, "\tUBC_BARA < A55A3CC3\n", "\tUBC_BARA > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFF44, "\tUBC_BAMRA < A55A3CC3\n", "\tUBC_BAMRA > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFF48, "\tUBC_BBRA < A55A3CC3\n", "\tUBC_BBRA > A55A0000\n", 0xA55A0000},
    {4, 0xFFFFFF60, "\tUBC_BARB < A55A3CC3\n", "\tUBC_BARB > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFF64, "\tUBC_BAMRB < A55A3CC3\n", "\tUBC_BAMRB > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFF68, "\tUBC_BBRB < A55A3CC3\n", "\tUBC_BBRB > A55A0000\n", 0xA55A0000},
    {4, 0xFFFFFF70, "\tUBC_BDRB < A55A3CC3\n", "\tUBC_BDRB > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFF74, "\tUBC_BDMRB < A55A3CC3\n", "\tUBC_BDMRB > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFF78, "\tUBC_BRCR < A55A3CC3\n", "\tUBC_BRCR > A55A0000\n", 0xA55A0000},
    {4, 0xFFFFFF80, "\tDMAC_SAR0 < A55A3CC3\n", "\tDMAC_SAR0 > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFF84, "\tDMAC_DAR0 < A55A3CC3\n", "\tDMAC_DAR0 > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFF88, "\tDMAC_TCR0 < A55A3CC3\n", "\tDMAC_TCR0 > 005A3CC3\n", 0x5A3CC3},
    {4, 0xFFFFFF8C, "\tDMAC_CHCR0 < A55A3CC3\n", "\tDMAC_CHCR0 > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFF90, "\tDMAC_SAR1 < A55A3CC3\n", "\tDMAC_SAR1 > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFF94, "\tDMAC_DAR1 < A55A3CC3\n", "\tDMAC_DAR1 > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFF98, "\tDMAC_TCR1 < A55A3CC3\n", "\tDMAC_TCR1 > 005A3CC3\n", 0x5A3CC3},
    {4, 0xFFFFFF9C, "\tDMAC_CHCR1 < A55A3CC3\n", "\tDMAC_CHCR1 > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFFA0, "\tDMAC_VCRDMA0 < A55A3CC3\n", "\tDMAC_VCRDMA0 > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFFA8, "\tDMAC_VCRDMA1 < A55A3CC3\n", "\tDMAC_VCRDMA1 > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFFB0, "\tDMAC_DMAOR < A55A3CC3\n", "\tDMAC_DMAOR > A55A3CC3\n", 0xA55A3CC3},
    {4, 0xFFFFFFE0, "\tBSC_BCR1 < A55A3CC3\n", "\tBSC_BCR1 > 00001EF3\n", 0x1EF3},
    {4, 0xFFFFFFE4, "\tBSC_BCR2 < A55A3CC3\n", "\tBSC_BCR2 > 000000FC\n", 0xFC},
    {4, 0xFFFFFFE8, "\tBSC_WCR < A55A3CC3\n", "\tBSC_WCR > 00003CC3\n", 0x3CC3},
    {4, 0xFFFFFFEC, "\tBSC_MCR < A55A3CC3\n", "\tBSC_MCR > 00003CC3\n", 0x3CC3},
    {4, 0xFFFFFFF0, "\tBSC_RTCSR < A55A3CC3\n", "\tBSC_RTCSR > 000000C3\n", 0xC3},
    {4, 0xFFFFFFF4, "\tBSC_RTCNT < A55A3CC3\n", "\tBSC_RTCNT > 000000C3\n", 0xC3},
    {4, 0xFFFFFFF8, "\tBSC_RTCOR < A55A3CC3\n", "\tBSC_RTCOR > 000000C3\n", 0xC3},
};

// Every access gets a newly built machine, so no outcome depends on what an earlier address or
// width left behind, or on the loop order.
class OnChipMapTest : public Sh2Fixture {
protected:
    // The output of one write-then-read pair: the text each access printed and the value the read
    // returned.
    struct Seen {
        std::string write_line, read_line;
        uint32_t read;
    };
    // A fresh machine, the master under the switch word vsr: the pattern written and
    // read back at a.
    Seen access(int width, uint32_t a, uint16_t vsr) {
        // Resetting here also makes the keyed bus-controller writes start from the reset values.
        // This is why BSC_BCR1 reads 1EF3 rather than a value built up by earlier writes.
        fresh_machine();
        // The trace text includes the PC, and undecoded() formats it as 06001234, so the PC must
        // hold that value before either access.
        sh2a.PC = 0x06001234;
        // 0x0290 and 0x0210 differ only in bit 0x80, the trace bit. The store replaces whatever
        // switch word the fresh machine started with.
        sh2a.VSR.store(vsr);
        Seen s;
        // The write and the read are captured separately, so a line printed by the wrong direction
        // fails the comparison rather than being merged away.
        con.capture_begin();
        // For widths 1, 2 and 4, kPattern gives 5A, 5AC3 and A55A3CC3.
        bus_write(width, a, kPattern[width]);
        s.write_line = con.capture_end();
        con.capture_begin();
        s.read = bus_read(width, a);
        s.read_line = con.capture_end();
        return s;
    }
    // Builds the exact line an unmatched access must print. dir 'R' gives the read form; any other
    // value gives the write form, which adds the pattern value.
    static std::string undecoded(char dir, int width, uint32_t a) {
        char line[80];
        if (dir == 'R')
            snprintf(line, sizeof line, "\t<device> R%d ADDR=%08X PC=06001234\n", width, a);
        else
            snprintf(line, sizeof line, "\t<device> W%d ADDR=%08X PC=06001234 DATA=%0*X\n", width, a, 2 * width,
                     kPattern[width]);
        // The local buffer is copied into the returned std::string before it goes out of scope.
        return line;
    }
};

TEST_F(OnChipMapTest, EveryAddressAndWidthTracesItsRegisterOrTheUndecodedLine) {
    for (int width : {1, 2, 4}) {
        // a is unsigned and wraps from 0xFFFFFFFF to 0, which ends the loop. That covers 512
        // addresses per width, odd and unaligned ones included.
        for (uint32_t a = 0xFFFFFE00; a != 0; ++a) {
            // Adds the address in hex and the width to any failure message from this pass.
            SCOPED_TRACE(testing::Message() << std::hex << a << " width " << width);
            const Seen s = access(width, a, 0x0290);  // device-access trace on
            // A linear search over kMap; at most one row is expected for each width and address.
            auto row = std::find_if(std::begin(kMap), std::end(kMap),
                                    [&](const MapRow& r) { return r.width == width && r.addr == a; });
            if (row != std::end(kMap)) {
                EXPECT_EQ(s.write_line, row->write_line);
                EXPECT_EQ(s.read_line, row->read_line);
                EXPECT_EQ(s.read, row->read);
            } else {
                // No row matched, so both directions must print their undecoded lines, carrying
                // the PC and pattern set in access().
                EXPECT_EQ(s.write_line, undecoded('W', width, a));
                EXPECT_EQ(s.read_line, undecoded('R', width, a));
                // An undecoded read returns all ones at its width. Width 4 is handled separately
                // because shifting a 32-bit 1u by 32 is undefined. For width 2, (1u << 16) - 1
                // gives 0xFFFF.
                EXPECT_EQ(s.read, width == 4 ? 0xFFFFFFFFu : (1u << 8 * width) - 1);
            }
        }
    }
}

// The same sweep with the trace bit clear: neither decoded nor undecoded accesses may print
// anything.
TEST_F(OnChipMapTest, TraceBitOffPrintsNothingAnywhere) {
    for (int width : {1, 2, 4}) {
        for (uint32_t a = 0xFFFFFE00; a != 0; ++a) {
            const Seen s = access(width, a, 0x0210);
            // The two texts are joined, so output from either direction fails the check, and the
            // message names the address and width.
            EXPECT_EQ(s.write_line + s.read_line, "") << std::hex << a << " width " << width;
        }
    }
}

}  // namespace
