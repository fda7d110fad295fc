// The decode table: which words run a handler, which reach the illegal-instruction
// entry, and the length that each handler's trace column shows.
#include <cstdio>
#include <vector>

#include "m68k/mc68k_decode.h"
#include "m68k_fixture.h"

using namespace mc68k;

namespace {

class DispatchTest : public M68kTest {
protected:
    // The word at 0x1000 followed by four extension words, the registers pointing at
    // sound RAM, in supervisor state.
    void place(uint16_t op) {
        for (int i = 0; i < 8; ++i) {
            m68k.D[i] = 0x10 + i;
            m68k.A[i] = 0x4000 + 0x100 * i;
        }
        m68k.A[7] = 0x8000;
        m68k.USP = 0x7000;
        m68k.SR = 0x2000;
        m68k.PC = 0x1000;
        code({op, 0x0002, 0x0004, 0x0006, 0x0008});
    }
};

TEST_F(DispatchTest, EveryWordReachesAHandlerOrTheIllegalEntryInTheDocumentedCounts) {
    unsigned handled = 0, illegal_words = 0;
    for (uint32_t op = 0; op < 0x10000; ++op) (decode_ids[op] == 0 ? illegal_words : handled)++;
    EXPECT_EQ(handled, 47672u);
    EXPECT_EQ(illegal_words, 17864u);
}

TEST_F(DispatchTest, WordsThatReachTheIllegalEntry) {
    for (uint16_t op : {0x4AFC, 0x4E74, 0x50C0, 0xC100, 0xA000, 0xF123, 0x0E88, 0x0EC8, 0x017B, 0xE8C0, 0xE0FA,
                        0x15C0, 0x103D, 0x4EC0, 0x4EFC, 0x8100, 0x4800, 0x42C0, 0x4E78})
        EXPECT_EQ(decode_ids[op], 0) << std::hex << op;
    for (uint16_t op : {0x7100, 0x71FF, 0x1008, 0x1040, 0x0F88, 0x0FC8, 0x5148, 0x5188, 0x013A, 0x017A, 0x087A,
                        0x4E71, 0x6000, 0x60FF})
        EXPECT_NE(decode_ids[op], 0) << std::hex << op;
}

TEST_F(DispatchTest, EachWordHasOneFormButTheBranchesWithAWordDisplacement) {
    std::vector<uint16_t> twice;
    for (uint32_t op = 0; op < 0x10000; ++op) {
        unsigned takers = 0;
        for (const Family* f : FAMILIES)
            for (size_t i = 0; i < f->count; ++i) {
                Decoded d;
                takers += decode_with(f->forms[i], uint16_t(op), d);
            }
        ASSERT_LE(takers, 2u) << std::hex << op;
        if (takers == 2) twice.push_back(uint16_t(op));
    }
    // A displacement byte of 0 means a displacement word: that form comes first.
    std::vector<uint16_t> branches;
    for (unsigned cc = 0; cc < 16; ++cc) branches.push_back(uint16_t(0x6000 | cc << 8));
    EXPECT_EQ(twice, branches);
}

TEST_F(DispatchTest, TheListerShowsEveryWordThatRunsButTheByteMovesWithAnAddressRegister) {
    unsigned unlisted = 0;
    for (uint32_t op = 0; op < 0x10000; ++op) {
        const Entry& e = entry_of(uint16_t(op));
        if (decode_ids[op] == 0 || e.listed()) continue;
        ++unlisted;
        const Ea src = src_ea(op), dst = dst_ea(op);
        EXPECT_TRUE((op >> 12) == 1 && (src == Ea::An || dst == Ea::An)) << std::hex << op;
        EXPECT_EQ(std::string(e.row).substr(0, 4), "MOVE") << std::hex << op;
        EXPECT_NE(std::string(e.row).find(".L "), std::string::npos) << std::hex << op;
    }
    EXPECT_EQ(unlisted, 888u);
}

TEST_F(DispatchTest, IllegalEntrySkipsTheWordAndStopsTheRun) {
    for (uint16_t op : {0x4AFC, 0x4E74, 0x50C0, 0xC100, 0xA000, 0xF123}) {
        m68k.PC = 0x1000;
        m68k.TTC = 0xFFFFFFFF;
        m68k.SR = 0x2015;
        m68k.D[0] = 0x12345678;
        code({op});
        EXPECT_EQ(traced_step(), "00001000 " + [&] {
            char b[64];
            std::snprintf(b, sizeof b, "%04X                     General Invalid Code\n", op);
            return std::string(b);
        }());
        EXPECT_EQ(m68k.PC, 0x1002u);
        EXPECT_EQ(m68k.TTC.load(), 1u);
        EXPECT_EQ(m68k.SR, 0x2015);
        EXPECT_EQ(m68k.D[0], 0x12345678u);
    }
}

// Flow and exception instructions move PC elsewhere; every other handler advances PC
// by exactly the words its trace column shows.
bool moves_pc_elsewhere(uint32_t op) {
    if ((op & 0xF000) == 0x6000) return true;                 // BRA, BSR, Bcc
    if ((op & 0xF0F8) == 0x50C8) return true;                 // DBcc
    if ((op & 0xFF80) == 0x4E80) return true;                 // JSR, JMP
    if (op == 0x4E73 || op == 0x4E75 || op == 0x4E77) return true;  // RTE, RTS, RTR
    if ((op & 0xFFF0) == 0x4E40) return true;                 // TRAP
    if ((op & 0xF1C0) == 0x4180) return true;                 // CHK
    return false;
}

TEST_F(DispatchTest, TraceColumnShowsTheInstructionLength) {
    unsigned checked = 0;
    for (uint32_t op = 0; op < 0x10000; ++op) {
        if (decode_ids[op] == 0 || moves_pc_elsewhere(op)) continue;
        place(uint16_t(op));
        std::string out = traced_step();
        uint32_t delta = m68k.PC - 0x1000;
        // "00001000 " then the 25-character column: one "XXXX " per word.
        ASSERT_GE(out.size(), 9u + 25u) << std::hex << op;
        std::string col = out.substr(9, 25);
        unsigned words = 0;
        for (size_t p = 0; p + 4 <= col.size(); p += 5)
            if (col[p] != ' ') ++words;
        ASSERT_EQ(words * 2, delta) << std::hex << op << " " << out;
        ++checked;
    }
    EXPECT_GT(checked, 100u);
}

// The line of a traced step is printed once: by the step for most forms, by the handler
// for the forms that show an extension word as read or a user-state row.
TEST_F(DispatchTest, EveryTracedWordPrintsItsLineOnce) {
    unsigned checked = 0;
    for (uint32_t op = 0; op < 0x10000; ++op) {
        if (decode_ids[op] == 0) continue;
        place(uint16_t(op));
        const std::string out = traced_step();
        ASSERT_EQ(out.compare(0, 9, "00001000 "), 0) << std::hex << op << " " << out;
        const size_t end = out.find('\n');
        ASSERT_NE(end, std::string::npos) << std::hex << op;
        const std::string rest = out.substr(end + 1);
        // CHK out of bounds adds its entry's message; nothing else follows the line.
        EXPECT_TRUE(rest.empty() || rest == "CHK interrupt\n") << std::hex << op << " " << out;
        ++checked;
    }
    EXPECT_EQ(checked, 47672u);
}

}  // namespace
