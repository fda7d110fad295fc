// The 68000 lister on the bus: the cursor is a bus address used as it is, every word
// is read through the bus with CPU number 3, and a listing that runs off the end of
// sound RAM into the empty range after it reads there in order, each read that nothing
// answers giving its device line and all ones.
#include <string>

#include "m68k_fixture.h"

namespace {

class DasmBus : public M68kTest {
protected:
    // What the monitor's listing does per line: read the opcode word at the cursor and
    // hand it over; the lister moves the cursor.
    static std::string list(uint32_t from, unsigned lines) {
        m68k.TUC = from;
        con.capture_begin();
        for (unsigned i = 0; i < lines; ++i) m68k.disasm(mem.read2ba(3, m68k.TUC));
        return con.capture_end();
    }
};

TEST_F(DasmBus, ListingRunsOffTheEndOfSoundRamInOrder) {
    code_at(0x7FFF8, {0x4E71, 0x4E75, 0x23F9, 0x1234});  // MOVE.L abs.L,abs.L over the end
    EXPECT_EQ(list(0x05A7FFF8, 5),
              "05A7FFF8 4E71                     NOP\n"
              "05A7FFFA 4E75                     RTS\n"
              // the column reads its five words, the hole answering three of them ...
              "05A7FFFC \t<DEVICE>\tR2\t05A80000\n"
              "\t<DEVICE>\tR2\t05A80002\n"
              "\t<DEVICE>\tR2\t05A80004\n"
              // ... then the row its two longs: the first straddles the end of the RAM
              // (its last two bytes unmapped), the second lies in the hole
              "23F9 1234 FFFF FFFF FFFF \t<DEVICE>\tR4\t05A80002\n"
              "MOVE.L $1234FFFF,$FFFFFFFF\n"
              // in the hole: the caller's read of the opcode, then the column's
              "\t<DEVICE>\tR2\t05A80006\n"
              "05A80006 \t<DEVICE>\tR2\t05A80006\n"
              "FFFF                     ???\n"
              "\t<DEVICE>\tR2\t05A80008\n"
              "05A80008 \t<DEVICE>\tR2\t05A80008\n"
              "FFFF                     ???\n");
    EXPECT_EQ(m68k.TUC, 0x05A8000Au);
}

TEST_F(DasmBus, LastWordsOfSoundRam) {
    code_at(0x7FFFE, {0x2039});  // MOVE.L abs.L,D0 in the last word; its address in the hole
    EXPECT_EQ(list(0x05A7FFFE, 1),
              "05A7FFFE \t<DEVICE>\tR2\t05A80000\n"
              "\t<DEVICE>\tR2\t05A80002\n"
              "2039 FFFF FFFF           \t<DEVICE>\tR4\t05A80000\n"
              "MOVE.L $FFFFFFFF,D0\n");
    EXPECT_EQ(m68k.TUC, 0x05A80004u);
    code_at(0x7FFFC, {0x0C39, 0x00CD});
    EXPECT_EQ(list(0x05A7FFFC, 1),
              "05A7FFFC \t<DEVICE>\tR2\t05A80000\n"
              "\t<DEVICE>\tR2\t05A80002\n"
              "0C39 00CD FFFF FFFF      \t<DEVICE>\tR4\t05A80000\n"
              "CMPI.B #$CD,$FFFFFFFF\n");
}

TEST_F(DasmBus, TheCursorIsARawBusAddress) {
    // The same code lists at each address it is read from, with targets counted from
    // there; the lister neither masks the cursor nor adds the sound RAM's base.
    code_at(0x100, {0x6000, 0x0010});
    EXPECT_EQ(list(0x05A00100, 1), "05A00100 6000 0010                BRA $05A00112\t($0010)\n");
    mem.write2ba(3, 0x06000100, 0x6000);  // work RAM (high) answers on the bus too
    mem.write2ba(3, 0x06000102, 0x0010);
    EXPECT_EQ(list(0x06000100, 1), "06000100 6000 0010                BRA $06000112\t($0010)\n");
}

TEST_F(DasmBus, EachCallListsTheInstructionAfterThePrevious) {
    code_at(0x400, {0x303C, 0x1234, 0x4A40, 0x67FA, 0x48E7, 0xC002, 0x4E75});
    EXPECT_EQ(list(0x05A00400, 3),
              "05A00400 303C 1234                MOVE.W #$1234,D0\n"
              "05A00404 4A40                     TST.W D0\n"
              "05A00406 67FA                     BEQ $05A00402\t($FA)\n");
    // a later listing without a new address goes on where the last one stopped
    con.capture_begin();
    for (int i = 0; i < 2; ++i) m68k.disasm(mem.read2ba(3, m68k.TUC));
    EXPECT_EQ(con.capture_end(),
              "05A00408 48E7 C002                MOVEM.L D0/D1/A6/,-(A7)\n"
              "05A0040C 4E75                     RTS\n");
    EXPECT_EQ(m68k.TUC, 0x05A0040Eu);
}

TEST_F(DasmBus, TheOpcodeArgumentDecidesTheFormTheBusGivesTheWords) {
    // Code that changes under the listing: the word handed over picks the instruction,
    // every word shown is read again from memory.
    code_at(0x100, {0x4E75});
    m68k.TUC = 0x05A00100;
    con.capture_begin();
    m68k.disasm(0x4E71);
    EXPECT_EQ(con.capture_end(), "05A00100 4E75                     NOP\n");
    code_at(0x100, {0x7001});
    m68k.TUC = 0x05A00100;
    con.capture_begin();
    m68k.disasm(0x7EFF);  // MOVEQ's data byte comes from memory, its register from the word
    EXPECT_EQ(con.capture_end(), "05A00100 7001                     MOVEQ #$01,D7\n");
}

}  // namespace
