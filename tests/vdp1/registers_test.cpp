// VDP1 register file: plot modes, stored words, reads, trace lines.
#include "vdp1_fixture.h"

#include <vector>

namespace {

// Bit 7 of the switch word passed to the handlers turns their trace lines on. With 0 they store
// the word and print nothing.
constexpr uint16_t kTraceOn = 0x80;

}  // namespace

using Vdp1Registers = Vdp1Test;

TEST_F(Vdp1Registers, InitLeavesIdleAndPointsAtTheBlock) {
    vdp1.VSR.store(9);
    vdp1.REG[3] = 5;
    vdp1.raxis_x = 7;
    // init must undo the earlier VSR, REG and local-origin values, and must point VRAM at the
    // block the bus keeps for VDP1.
    vdp1.init();
    EXPECT_EQ(vdp1.VRAM, mem.vdp1_vram_addr());
    EXPECT_EQ(vdp1.VSR.load(), 0u);
    EXPECT_EQ(vdp1.REG[3], 0);
    EXPECT_EQ(vdp1.raxis_x, 0);
}

struct PlotCase {
    std::vector<uint16_t> writes;
    uint32_t vsr;
    // A null pointer means the trace is not compared for that case, only the VSR and the stored
    // word.
    const char* lines;  // with tracing on
};

TEST_F(Vdp1Registers, PlotTriggerSetsAndClearsTheModeBits) {
    // Only the low two bits of the word count: 2 sets VSR bit 0 (Auto), 1 sets bit 3 (Manual), and
    // the two together give 9. 0 and 3 clear both bits, so 0006 is Auto and FFF3 clears. A second
    // write adds to what the first one left.
    const PlotCase cases[] = {
        {{2}, 0x1, "\tVDP1_Plot_Trigger < 0002\n\t\tAuto\n"},
        {{1}, 0x8, "\tVDP1_Plot_Trigger < 0001\n\t\tManual\n"},
        {{2, 1}, 0x9, "\tVDP1_Plot_Trigger < 0002\n\t\tAuto\n\tVDP1_Plot_Trigger < 0001\n\t\tManual\n"},
        {{2, 1, 0}, 0x0, nullptr},
        {{1, 3}, 0x0, nullptr},
        {{1, 0xFFF3}, 0x0, nullptr},
        {{0x0006}, 0x1, "\tVDP1_Plot_Trigger < 0006\n\t\tAuto\n"},
        {{3}, 0x0, "\tVDP1_Plot_Trigger < 0003\n\t\tinvalid\n"},
        {{0}, 0x0, "\tVDP1_Plot_Trigger < 0000\n\t\tIdle\n"},
    };
    for (const PlotCase& c : cases) {
        // Each case runs twice, untraced and traced. Untraced it must print nothing, yet it must
        // leave the same VSR.
        for (uint16_t vsr : {uint16_t(0), kTraceOn}) {
            // VSR is cleared before each run, so mode bits from an earlier case cannot add to this
            // one.
            vdp1.VSR.store(0);
            con.capture_begin();
            for (uint16_t d : c.writes) vdp1.write2(2, d, vsr);
            const std::string out = con.capture_end();
            EXPECT_EQ(vdp1.VSR.load(), c.vsr) << "first write " << c.writes[0] << " vsr " << vsr;
            // The register keeps the last word written, even an invalid one.
            EXPECT_EQ(vdp1.REG[2], c.writes.back());
            if (!vsr) {
                EXPECT_EQ(out, "");
            } else if (c.lines) {
                EXPECT_EQ(out, c.lines);
            }
        }
    }
}

TEST_F(Vdp1Registers, TvModeWriteTracesTheTvAndFrameModes) {
    struct Case {
        uint16_t frame_change, tv;
        const char* lines;
    };
    const Case cases[] = {
        {3, 8, "\tVDP1_TVmode_Selection < 0008\n\t\t512x256y16b-Interlace\n\t\tErase & Change mode\n"},
        {2, 0, "\tVDP1_TVmode_Selection < 0000\n\t\t512x256y16b-Interlace\n\t\tErase mode\n"},
        {1, 8, "\tVDP1_TVmode_Selection < 0008\n\t\t512x256y16b-Interlace\n\t\tinvalid\n"},
        {0, 1, "\tVDP1_TVmode_Selection < 0001\n\t\t1024x256y 8b-Interlace\n\t\tCycle mode\n"},
        {3, 2, "\tVDP1_TVmode_Selection < 0002\n\t\t512x256y16b-Single\n\t\tChange mode\n"},
        {1, 3, "\tVDP1_TVmode_Selection < 0003\n\t\t1024x256y 8b-Single\n\t\tinvalid\n"},
        {0, 0xC, "\tVDP1_TVmode_Selection < 000C\n\t\t512x256y16b-NoInterlace\n\t\tinvalid\n"},
        {7, 5, "\tVDP1_TVmode_Selection < 0005\n\t\tinvalid\n\t\tChange mode\n"},
        {2, 0xF, "\tVDP1_TVmode_Selection < 000F\n\t\tinvalid\n\t\tinvalid\n"},
    };
    for (const Case& c : cases) {
        con.capture_begin();
        // The frame-change line comes from the word already stored at index 1, so index 1 is
        // written first, and that write itself prints nothing. Neither write changes VSR.
        vdp1.write2(1, c.frame_change, kTraceOn);
        vdp1.write2(0, c.tv, kTraceOn);
        EXPECT_EQ(con.capture_end(), c.lines);
        EXPECT_EQ(vdp1.REG[0], c.tv);
        EXPECT_EQ(vdp1.REG[1], c.frame_change);
        EXPECT_EQ(vdp1.VSR.load(), 0u);
    }
}

TEST_F(Vdp1Registers, OtherWritesTraceAndStore) {
    struct Case {
        uint32_t index;
        uint16_t data;
        const char* line;
    };
    const Case cases[] = {
        {3, 0x8000, "\tVDP1_Erase/Write_Data < 8000\n"},
        {4, 0x0102, "\tVDP1_Erase/Write UpperLeft < 0102\n"},
        {5, 0x50DF, "\tVDP1_Erase/Write LowerRight < 50DF\n"},
        {6, 0x0001, "\tVDP1_Draw_Forced_Termination\n"},
    };
    for (const Case& c : cases) {
        con.capture_begin();
        // Indices 3 to 6 are stored as written, and each prints one trace line. Index 6 prints its
        // name without the data.
        vdp1.write2(c.index, c.data, kTraceOn);
        EXPECT_EQ(con.capture_end(), c.line);
        EXPECT_EQ(vdp1.REG[c.index], c.data);
    }
    // Index 1 is silent.
    con.capture_begin();
    vdp1.write2(1, 3, kTraceOn);
    EXPECT_EQ(con.capture_end(), "");
    EXPECT_EQ(vdp1.REG[1], 3);
}

TEST_F(Vdp1Registers, ForcedTerminationUntracedChangesOnlyItsWord) {
    vdp1.VSR.store(1);
    // An untraced write to index 6 stores the word, leaves VSR at 1 (Auto stays on) and touches no
    // other register.
    vdp1.write2(6, 0x1234, 0);
    EXPECT_EQ(vdp1.REG[6], 0x1234);
    EXPECT_EQ(vdp1.VSR.load(), 1u);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(i == 6 || vdp1.REG[i] == 0) << i;
}

TEST_F(Vdp1Registers, WritesPastTheRegistersAreTracedAndDropped) {
    con.capture_begin();
    // Indices 7 and 20 lie past the stored registers. They are only traced, and the loop below
    // checks that none of the 16 words changed.
    vdp1.write2(7, 0xBEEF, kTraceOn);
    vdp1.write2(0x20, 0x0001, kTraceOn);
    EXPECT_EQ(con.capture_end(), "\tVDP1_REG[07] < BEEF\n\tVDP1_REG[20] < 0001\n");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(vdp1.REG[i], 0) << i;
}

TEST_F(Vdp1Registers, ReadsAnswerEndStatusOrAllOnes) {
    con.capture_begin();
    // Index 8 answers 3 and every other index answers FFFF. Only the traced reads print a line.
    EXPECT_EQ(vdp1.read2(8, kTraceOn), 3);
    EXPECT_EQ(vdp1.read2(9, kTraceOn), 0xFFFF);
    EXPECT_EQ(vdp1.read2(11, 0), 0xFFFF);
    EXPECT_EQ(con.capture_end(), "\tVDP1_EDSR > FFFF\n\tVDP1_REG[09] > FFFF\n");
}

TEST_F(Vdp1Registers, FrameBufferWritesAreTracedAndDropped) {
    con.capture_begin();
    // Frame buffer writes store nothing; only the traced one prints its offset and data.
    vdp1.frame_write2(0x3FFFE, 0xABCD, kTraceOn);
    vdp1.frame_write2(0x00010, 0x1111, 0);
    EXPECT_EQ(con.capture_end(), "\tVDP1_FRAME_BUFFER(3FFFE) < ABCD\n");
}

TEST_F(Vdp1Registers, BusReachesTheHandlersWithTheWritersSwitchWord) {
    sh2a.VSR.store(0x80);
    con.capture_begin();
    // Byte offset 4 in the VDP1 register window is index 2 and offset 10 is index 8. With sh2a.VSR
    // set to 80 the bus passes the switch word on, so both handlers trace.
    mem.write2ba(1, 0x25D00004, 2);
    const uint16_t edsr = mem.read2ba(1, 0x25D00010);
    const std::string out = con.capture_end();
    EXPECT_EQ(vdp1.VSR.load(), 1u);
    EXPECT_EQ(edsr, 3);
    EXPECT_NE(out.find("\tVDP1_Plot_Trigger < 0002\n\t\tAuto\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\tVDP1_EDSR > FFFF\n"), std::string::npos) << out;
    sh2a.VSR.store(0);
}
