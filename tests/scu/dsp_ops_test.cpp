// SCU DSP instructions as (registers, word) -> (registers, flags, PC, trace text).
#include "scu_fixture.h"

#include <cstring>
#include <string>

namespace {

// Packs an arithmetic word: the ALU code at bit 26, the X bus field at bit 20, the Y bus field at
// bit 14 and the D1 field in the low bits. For example, OP(4, 0, 0x10, 0) gives 0x10040000, which
// decodes as ADD with MOV ALU,A.
constexpr uint32_t OP(uint32_t alu, uint32_t x, uint32_t y, uint32_t d1) {
    return alu << 26 | x << 20 | y << 14 | d1;
}
// Builds a D1 field of kind 1, marked by 0x1000, with the destination at bit 8 and an 8-bit
// immediate below it. IMM(4, 0x85) gives 0x1485, which decodes as MOV 85,[RX].
constexpr uint32_t IMM(uint32_t dest, uint32_t v) { return 0x1000 | dest << 8 | (v & 0xFF); }
// Builds a D1 field of kind 3, marked by 0x3000, with the destination at bit 8 and the source in
// the low bits. XFER(10, 4) gives 0x340A, which decodes as MOV [ALUH],[RX].
constexpr uint32_t XFER(uint32_t src, uint32_t dest) { return 0x3000 | dest << 8 | src; }
// Builds an unconditional MVI: bit 31 set, the destination at bit 26 and a 21-bit immediate.
// MVI(10, 1) gives 0xA8000001, which writes 1 to LOP.
constexpr uint32_t MVI(uint32_t dest, uint32_t imm) { return 0x80000000u | dest << 26 | (imm & 0x1FFFFF); }
// Builds a conditional MVI: bit 25 marks the condition, the condition code sits at bit 19, and
// only 19 immediate bits remain. MVIC(4, 0x21, 0x7ABCD) gives 0x930FABCD.
constexpr uint32_t MVIC(uint32_t dest, uint32_t c, uint32_t imm) {
    return 0x80000000u | dest << 26 | 1u << 25 | c << 19 | (imm & 0x7FFFF);
}

constexpr uint32_t T = SCU_DSP::PCP_T, S = SCU_DSP::PCP_S, Z = SCU_DSP::PCP_Z, C = SCU_DSP::PCP_C;
// This mask keeps six flag bits of PCP. Comparisons through flags() therefore ignore the other
// bits that PCP holds, such as EX.
constexpr uint32_t FLAGS = T | S | Z | C | SCU_DSP::PCP_V | SCU_DSP::PCP_I;

// Data RAM starts at byte 0x800, with 0x200 bytes per bank and 4 bytes per word. Bank 3, word 63
// is therefore at byte 0xEFC.
uint32_t bank(SCU_DSP& d, unsigned b, unsigned k) { return d.read4(0x800 + 0x200 * b + 4 * k); }
void set_bank(SCU_DSP& d, unsigned b, unsigned k, uint32_t v) { d.write4(0x800 + 0x200 * b + 4 * k, v); }
uint32_t flags(SCU_DSP& d) { return d.PCP.load() & FLAGS; }
// Replaces the whole of PCP, not just the flags, so every bit not named in f ends up clear.
void set_flags(SCU_DSP& d, uint32_t f) { d.PCP = f; }

// A case runs in this order: setup, the decode of word, then check. trace is compared after the
// header, and vsr 0 drops the header. Some cases with vsr 0 still expect text, which shows that
// certain messages print whether or not tracing is on.
struct Case {
    const char* name;
    void (*setup)(SCU_DSP&);
    uint32_t word;
    void (*check)(SCU_DSP&);
    const char* trace;  // text after the "00000010 %08X " header
    uint16_t vsr = 0x20;
};

// A setup that leaves the state exactly as the fixture and the test body make it.
void none(SCU_DSP&) {}

// Every case starts at PC 0x10, so a word that only advances leaves PC at 0x11.
const Case CASES[] = {
    {"zero word multiplies only",
     [](SCU_DSP& d) { d.RX = 3; d.RY = uint32_t(-2); },
     0x00000000,
     [](SCU_DSP& d) {
         // 3 × −2 = −6, kept as a signed 64-bit product: the low word is 0xFFFFFFFA and the high
         // word is −1.
         EXPECT_EQ(d.MUL.low, 0xFFFFFFFAu);
         EXPECT_EQ(d.MUL.high, -1);
         EXPECT_EQ(d.PC.load(), 0x11);
         EXPECT_EQ(flags(d), 0u);
     },
     "NOP NOP         NOP         NOP\n"},
    {"full product of RX and RY",
     [](SCU_DSP& d) { d.RX = 0x40000000; d.RY = 0x10; },
     OP(0, 0, 0, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.MUL.u64(), 0x400000000ull); },
     "NOP NOP         NOP         NOP\n"},
    {"ADD carries out of bit 63",
     [](SCU_DSP& d) { d.AC = {0, -1}; d.P = {0, -1}; },
     OP(4, 0, 0, 0),
     [](SCU_DSP& d) {
         // AC and P are both 0xFFFFFFFF00000000. Their sum overflows past bit 63, which sets C,
         // and leaves 0xFFFFFFFE00000000, whose bit 63 sets S.
         EXPECT_EQ(d.ALU.u64(), 0xFFFFFFFE00000000ull);
         EXPECT_EQ(flags(d), S | C);
     },
     "ADD NOP         NOP         NOP\n"},
    {"ADD carries from low into high words",
     [](SCU_DSP& d) { d.AC = {0x80000000, 1}; d.P = {0x80000000, 2}; set_flags(d, C | Z); },
     OP(4, 0, 0, 0),
     [](SCU_DSP& d) {
         // The two low words 0x80000000 carry 1 into the high words, so the high word becomes 1 +
         // 2 + 1 = 4. The C and Z set beforehand are cleared, because the sum is nonzero and has
         // no carry out.
         EXPECT_EQ(d.ALU.u64(), 0x0000000400000000ull);
         EXPECT_EQ(flags(d), 0u);
     },
     "ADD NOP         NOP         NOP\n"},
    {"SUB equal high words",
     [](SCU_DSP& d) { d.AC = {9, 3}; d.P = {1, 3}; d.ALU = {0x1234, 7}; },
     OP(5, 0, 0, 0),
     [](SCU_DSP& d) {
         // SUB leaves ALU's low word at 0x1234 even though the low words differ (9 and 1). Z comes
         // from the high words, 3 − 3 = 0.
         EXPECT_EQ(d.ALU.low, 0x1234u);
         EXPECT_EQ(d.ALU.high, 0);
         EXPECT_EQ(flags(d), Z);
     },
     "SUB NOP         NOP         NOP\n"},
    {"SUB borrows",
     [](SCU_DSP& d) { d.AC = {0, 2}; d.P = {0, 3}; },
     OP(5, 0, 0, 0),
     [](SCU_DSP& d) {
         // 2 − 3 borrows, giving 0xFFFFFFFF in the high word and setting S and C.
         EXPECT_EQ(d.ALU.high_u(), 0xFFFFFFFFu);
         EXPECT_EQ(flags(d), S | C);
     },
     "SUB NOP         NOP         NOP\n"},
    {"AND clears C and tests all 64 bits",
     [](SCU_DSP& d) { d.AC = {0xF0, 0x0F}; d.P = {0x0F, 0xF0}; set_flags(d, C | T); },
     OP(1, 0, 0, 0),
     [](SCU_DSP& d) {
         // Both halves AND to 0, so Z is set. The C set beforehand is cleared, while T, which no
         // ALU operation here changes, stays set.
         EXPECT_EQ(d.ALU.u64(), 0u);
         EXPECT_EQ(flags(d), Z | T);
     },
     "AND NOP         NOP         NOP\n"},
    {"OR sign from bit 63",
     [](SCU_DSP& d) { d.AC = {1, int32_t(0x80000000)}; d.P = {2, 0}; },
     OP(2, 0, 0, 0),
     [](SCU_DSP& d) {
         // The OR covers all 64 bits, and S follows bit 63 of the result.
         EXPECT_EQ(d.ALU.u64(), 0x8000000000000003ull);
         EXPECT_EQ(flags(d), S);
     },
     "OR  NOP         NOP         NOP\n"},
    {"XOR",
     [](SCU_DSP& d) { d.AC = {0xFF, 0x0F}; d.P = {0x0F, 0x0F}; },
     OP(3, 0, 0, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.ALU.u64(), 0xF0ull); EXPECT_EQ(flags(d), 0u); },
     "XOR NOP         NOP         NOP\n"},
    {"AD2 sign-extends from bit 23 and keeps it",
     [](SCU_DSP& d) { d.AC = {0, 0x00800000}; d.P = {0, 1}; },
     OP(7, 0, 0, 0),
     [](SCU_DSP& d) {
         // Bit 23 of AC's high word is copied into its top byte, so AC itself keeps 0xFF800000.
         // Adding P's high word of 1 then gives 0xFF800001.
         EXPECT_EQ(d.AC.high_u(), 0xFF800000u);
         EXPECT_EQ(d.ALU.high_u(), 0xFF800001u);
         EXPECT_EQ(flags(d), S);
     },
     "AD2 NOP         NOP         NOP\n"},
    {"SR of -1 gives 0",
     [](SCU_DSP& d) { d.AC = {0, -1}; },
     OP(8, 0, 0, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.AC.high, 0); EXPECT_EQ(flags(d), Z | C); },
     "SR  NOP         NOP         NOP\n"},
    {"SR keeps the sign, S from the low word",
     [](SCU_DSP& d) { d.AC = {0x80000000, int32_t(0x80000000)}; },
     OP(8, 0, 0, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.AC.high_u(), 0xC0000000u); EXPECT_EQ(flags(d), S); },
     "SR  NOP         NOP         NOP\n"},
    {"RR",
     [](SCU_DSP& d) { d.AC = {0, -1}; d.ALU = {5, 5}; },
     OP(9, 0, 0, 0),
     [](SCU_DSP& d) {
         EXPECT_EQ(d.AC.high_u(), 0x80000000u);
         EXPECT_EQ(d.ALU.u64(), 0x500000005ull);
         EXPECT_EQ(flags(d), C);
     },
     "RR  NOP         NOP         NOP\n"},
    {"SL",
     [](SCU_DSP& d) { d.AC = {0, int32_t(0x80000001)}; },
     OP(10, 0, 0, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.AC.high_u(), 2u); EXPECT_EQ(flags(d), C); },
     "SL  NOP         NOP         NOP\n"},
    {"RL",
     [](SCU_DSP& d) { d.AC = {0, int32_t(0x80000001)}; },
     OP(11, 0, 0, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.AC.high_u(), 3u); EXPECT_EQ(flags(d), C); },
     "RL  NOP         NOP         NOP\n"},
    {"RL8 carries bit 23",
     [](SCU_DSP& d) { d.AC = {0, 0x00800000}; },
     OP(15, 0, 0, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.AC.high_u(), 0x80000000u); EXPECT_EQ(flags(d), C); },
     "RL8 NOP         NOP         NOP\n"},
    {"RL8 rotates",
     [](SCU_DSP& d) { d.AC = {0, 0x12345678}; set_flags(d, C); },
     OP(15, 0, 0, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.AC.high_u(), 0x34567812u); EXPECT_EQ(flags(d), 0u); },
     "RL8 NOP         NOP         NOP\n"},
    {"ALU code without meaning",
     [](SCU_DSP& d) { set_flags(d, S | C); d.AC = {1, 1}; },
     OP(6, 0, 0, 0),
     [](SCU_DSP& d) { EXPECT_EQ(flags(d), S | C); EXPECT_EQ(d.ALU.u64(), 0u); },
     "??? NOP         NOP         NOP\n"},
    {"flag updates keep the host's bits",
     [](SCU_DSP& d) { d.PCP = SCU_DSP::PCP_EX | T | SCU_DSP::PCP_V | SCU_DSP::PCP_I | 0x8123; d.AC = {0, 1}; },
     OP(5, 0, 0, 0),
     [](SCU_DSP& d) {
         // 1 − 0 = 1 sets none of S, Z or C. Every bit set beforehand is outside those three, so
         // PCP must read back unchanged.
         EXPECT_EQ(d.PCP.load(), SCU_DSP::PCP_EX | T | SCU_DSP::PCP_V | SCU_DSP::PCP_I | 0x8123);
     },
     "SUB NOP         NOP         NOP\n"},
    {"MOV [MC3],X wraps the counter and feeds the multiply",
     [](SCU_DSP& d) { d.CT3 = 63; set_bank(d, 3, 63, 0x77); d.RY = 2; },
     OP(0, 0x27, 0, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.RX, 0x77u); EXPECT_EQ(d.CT3, 0); EXPECT_EQ(d.MUL.u64(), 0xEEull); },
     "NOP MOV [MC3],X NOP         NOP\n"},
    {"MOV [M0],Y loads after the multiply",
     [](SCU_DSP& d) { set_bank(d, 0, 0, 7); d.RX = 3; d.RY = 5; },
     OP(0, 0, 0x20, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.RY, 7u); EXPECT_EQ(d.MUL.u64(), 15ull); EXPECT_EQ(d.CT0, 0); },
     "NOP NOP         MOV [M0],Y  NOP\n"},
    {"MOV MUL,P takes the previous product",
     [](SCU_DSP& d) { d.MUL = {5, 1}; d.RX = 2; d.RY = 2; },
     OP(0, 0x10, 0, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.P.u64(), 0x100000005ull); EXPECT_EQ(d.MUL.u64(), 4ull); },
     "NOP MOV MUL,P   NOP         NOP\n"},
    {"MOV [M1],P loads the high word",
     [](SCU_DSP& d) { d.CT1 = 2; set_bank(d, 1, 2, 0xABCD); d.P = {9, 9}; },
     OP(0, 0x19, 0, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.P.u64(), 0x0000ABCD00000009ull); EXPECT_EQ(d.CT1, 2); },
     "NOP MOV [M1],P  NOP         NOP\n"},
    {"CLR A",
     [](SCU_DSP& d) { d.AC = {1, 2}; },
     OP(0, 0, 0x08, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.AC.u64(), 0ull); },
     "NOP NOP         CLR A       NOP\n"},
    {"MOV ALU,A takes this word's ALU",
     [](SCU_DSP& d) { d.AC = {1, 2}; d.P = {3, 4}; },
     OP(4, 0, 0x10, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.AC.u64(), 0x600000004ull); },
     "ADD NOP         MOV ALU,A   NOP\n"},
    {"MOV [MC2],A",
     [](SCU_DSP& d) { d.CT2 = 5; set_bank(d, 2, 5, 0x55); d.AC = {1, 2}; },
     OP(0, 0, 0x1E, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.AC.u64(), 0x5500000001ull); EXPECT_EQ(d.CT2, 6); },
     "NOP NOP         MOV [MC2],A NOP\n"},
    {"X and Y MC of one bank read consecutive words",
     [](SCU_DSP& d) { set_bank(d, 0, 0, 11); set_bank(d, 0, 1, 12); },
     OP(0, 0x24, 0x24, 0),
     [](SCU_DSP& d) { EXPECT_EQ(d.RX, 11u); EXPECT_EQ(d.RY, 12u); EXPECT_EQ(d.CT0, 2); },
     "NOP MOV [MC0],X MOV [MC0],Y NOP\n"},
    {"X code without meaning is marked even untraced",
     [](SCU_DSP& d) { d.AC = {1, 1}; },
     OP(0, 0x30, 0x08, IMM(4, 0x12)),
     [](SCU_DSP& d) { EXPECT_EQ(d.AC.u64(), 0ull); EXPECT_EQ(d.RX, 0x12u); EXPECT_EQ(d.PC.load(), 0x11); },
     "??????????? ", 0},
    {"Y code without meaning is marked",
     none, OP(0, 0, 0x28, 0), [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0x11); },
     "NOP NOP         ??????????? NOP\n"},
    {"D1 immediate to RX sign-extends",
     none, OP(0, 0, 0, IMM(4, 0x85)), [](SCU_DSP& d) { EXPECT_EQ(d.RX, 0xFFFFFF85u); },
     "NOP NOP         NOP         MOV 85,[RX]\n"},
    {"D1 immediate to LOP",
     none, OP(0, 0, 0, IMM(10, 0x85)), [](SCU_DSP& d) { EXPECT_EQ(d.LOP, 0xF85); },
     "NOP NOP         NOP         MOV 85,[LOP]\n"},
    {"D1 immediate to TOP",
     none, OP(0, 0, 0, IMM(11, 0x85)), [](SCU_DSP& d) { EXPECT_EQ(d.TOP, 0x85); },
     "NOP NOP         NOP         MOV 85,[TOP]\n"},
    {"D1 immediate to CT2",
     none, OP(0, 0, 0, IMM(14, 0x85)), [](SCU_DSP& d) { EXPECT_EQ(d.CT2, 5); },
     "NOP NOP         NOP         MOV 85,[CT2]\n"},
    {"D1 immediate to P",
     [](SCU_DSP& d) { d.P = {7, 0}; },
     OP(0, 0, 0, IMM(5, 0x01)),
     [](SCU_DSP& d) { EXPECT_EQ(d.P.u64(), 0x100000007ull); },
     "NOP NOP         NOP         MOV 01,[P]\n"},
    {"D1 immediate to MC1 wraps the counter",
     [](SCU_DSP& d) { d.CT1 = 63; },
     OP(0, 0, 0, IMM(1, 0x7F)),
     [](SCU_DSP& d) { EXPECT_EQ(bank(d, 1, 63), 0x7Fu); EXPECT_EQ(d.CT1, 0); },
     "NOP NOP         NOP         MOV 7F,[MC1]\n"},
    {"D1 ALUH to RX",
     [](SCU_DSP& d) { d.ALU = {0x12345678, int32_t(0x9ABCDEF0)}; },
     OP(0, 0, 0, XFER(10, 4)),
     [](SCU_DSP& d) { EXPECT_EQ(d.RX, 0xDEF01234u); },
     "NOP NOP         NOP         MOV [ALUH],[RX]\n"},
    {"D1 ALUL to WA",
     [](SCU_DSP& d) { d.ALU = {0x12345678, int32_t(0x9ABCDEF0)}; },
     OP(0, 0, 0, XFER(9, 7)),
     [](SCU_DSP& d) { EXPECT_EQ(d.WA, 0x9ABCDEF0u); },
     "NOP NOP         NOP         MOV [ALUL],[WA]\n"},
    {"D1 MC1 to MC1 copies to the next word",
     [](SCU_DSP& d) { d.CT1 = 4; set_bank(d, 1, 4, 0x99); },
     OP(0, 0, 0, XFER(5, 1)),
     [](SCU_DSP& d) { EXPECT_EQ(bank(d, 1, 5), 0x99u); EXPECT_EQ(d.CT1, 6); },
     "NOP NOP         NOP         MOV [MC1],[MC1]\n"},
    {"D1 MC0 to CT0 sets the counter without advance",
     [](SCU_DSP& d) { d.CT0 = 2; set_bank(d, 0, 2, 0x25); },
     OP(0, 0, 0, XFER(4, 12)),
     [](SCU_DSP& d) { EXPECT_EQ(d.CT0, 0x25); },
     "NOP NOP         NOP         MOV [MC0],[CT0]\n"},
    {"D1 MC0 to CT1 advances CT0",
     [](SCU_DSP& d) { d.CT0 = 2; set_bank(d, 0, 2, 0x47); },
     OP(0, 0, 0, XFER(4, 13)),
     [](SCU_DSP& d) { EXPECT_EQ(d.CT0, 3); EXPECT_EQ(d.CT1, 7); },
     "NOP NOP         NOP         MOV [MC0],[CT1]\n"},
    {"D1 M3 to RA",
     [](SCU_DSP& d) { d.CT3 = 1; set_bank(d, 3, 1, 0x31); },
     OP(0, 0, 0, XFER(3, 6)),
     [](SCU_DSP& d) { EXPECT_EQ(d.RA, 0x31u); EXPECT_EQ(d.CT3, 1); },
     "NOP NOP         NOP         MOV [M3],[RA]\n"},
    {"D1 destination without meaning", [](SCU_DSP& d) { d.CT0 = 1; },
     OP(0, 0, 0, XFER(4, 8)), [](SCU_DSP& d) { EXPECT_EQ(d.CT0, 1); }, "???\n", 0},
    {"D1 source without meaning", none, OP(0, 0, 0, XFER(8, 4)),
     [](SCU_DSP& d) { EXPECT_EQ(d.RX, 0u); }, "NOP NOP         NOP         ???\n"},
    {"D1 kind 2", none, OP(0, 0, 0, 0x2405), [](SCU_DSP& d) { EXPECT_EQ(d.RX, 0u); }, "???\n", 0},
    {"class 01 only advances", none, 0x40000000, [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0x11); }, ""},
    {"DMA moves nothing", [](SCU_DSP& d) { d.RA = 1; d.WA = 2; },
     0xC0000000, [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0x11); EXPECT_EQ(d.RA, 1u); EXPECT_EQ(d.WA, 2u); }, ""},

    // MVI
    {"MVI to MC0", none, 0x800ABCDE,
     [](SCU_DSP& d) { EXPECT_EQ(bank(d, 0, 0), 0x000ABCDEu); EXPECT_EQ(d.CT0, 1); EXPECT_EQ(d.PC.load(), 0x11); },
     "MVI 2BCDE,[MC0]\n"},
    {"MVI sign-extends from bit 20", none, MVI(0, 0x100000),
     [](SCU_DSP& d) { EXPECT_EQ(bank(d, 0, 0), 0xFFF00000u); }, "MVI 00000,[MC0]\n"},
    {"MVI to MC3 counts past 63", [](SCU_DSP& d) { d.CT3 = 63; }, MVI(3, 5),
     [](SCU_DSP& d) { EXPECT_EQ(bank(d, 3, 63), 5u); EXPECT_EQ(d.CT3, 64); }, "MVI 00005,[MC3]\n"},
    {"MVI to LOP keeps 16 bits", none, MVI(10, 0x1FFFF),
     [](SCU_DSP& d) { EXPECT_EQ(d.LOP, 0xFFFF); }, "MVI 1FFFF,[LOP]\n"},
    {"MVI to P", none, MVI(5, 3), [](SCU_DSP& d) { EXPECT_EQ(d.P.high, 3); }, "MVI 00003,[P]\n"},
    {"conditional MVI Z not holding", [](SCU_DSP& d) { d.RX = 1; }, MVIC(4, 0x21, 0x7ABCD),
     [](SCU_DSP& d) { EXPECT_EQ(d.RX, 1u); EXPECT_EQ(d.PC.load(), 0x11); }, "MVI 7ABCD,[RX],Z\n"},
    {"conditional MVI Z holding sign-extends from bit 18", [](SCU_DSP& d) { set_flags(d, Z); },
     MVIC(4, 0x21, 0x7ABCD), [](SCU_DSP& d) { EXPECT_EQ(d.RX, 0xFFFFABCDu); }, "MVI 7ABCD,[RX],Z\n"},
    {"condition ZS holds with only S", [](SCU_DSP& d) { set_flags(d, S); },
     MVIC(6, 0x23, 9), [](SCU_DSP& d) { EXPECT_EQ(d.RA, 9u); }, "MVI 00009,[RA],ZS\n"},
    {"condition NZS fails with only Z", [](SCU_DSP& d) { set_flags(d, Z); },
     MVIC(7, 0x03, 9), [](SCU_DSP& d) { EXPECT_EQ(d.WA, 0u); }, "MVI 00009,[WA],NZS\n"},
    {"condition NT holds with T clear", [](SCU_DSP& d) { set_flags(d, S | Z | C); },
     MVIC(7, 0x08, 9), [](SCU_DSP& d) { EXPECT_EQ(d.WA, 9u); }, "MVI 00009,[WA],NT\n"},
    {"MVI to PC calls", none, 0xB00001AB,
     [](SCU_DSP& d) { EXPECT_EQ(d.TOP, 0x10); EXPECT_EQ(d.PC.load(), 0xAB); }, "MVI 001AB,[PC]\n"},
    {"MVI to destination 8 is refused", none, MVI(8, 1),
     [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0x11); }, "invalid code\n", 0},
    {"conditional MVI with code 0x20 is refused", none, MVIC(4, 0x20, 1),
     [](SCU_DSP& d) { EXPECT_EQ(d.RX, 0u); EXPECT_EQ(d.PC.load(), 0x11); }, "invalid code\n", 0},

    // JMP, BTM, LPS, END
    {"JMP reaches the upper half", none, 0xD00000F5,
     [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0xF5); }, "JMP F5\n"},
    {"JMP with a bad field", none, 0xD0080005,
     [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0x11); }, "???\n"},
    {"JMP with a bad field untraced", none, 0xD0080005,
     [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0x11); }, "", 0},
    {"JMP NZ taken", none, 0xD2080020, [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0x20); }, "JMP NZ,20\n"},
    {"JMP NZ not taken", [](SCU_DSP& d) { set_flags(d, Z); }, 0xD2080020,
     [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0x11); }, "JMP NZ,20\n"},
    {"JMP T on the host's T flag", [](SCU_DSP& d) { set_flags(d, T); }, 0xD3400080,
     [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0x80); }, "JMP T,80\n"},
    {"JMP C not taken", none, 0xD3200003, [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0x11); }, "JMP C,03\n"},
    {"BTM loops back", [](SCU_DSP& d) { d.LOP = 1; d.TOP = 0x22; }, 0xE0000000,
     [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0x22); EXPECT_EQ(d.LOP, 0); }, "BTM\n"},
    {"BTM falls through at 0", none, 0xE0000000,
     [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0x11); EXPECT_EQ(d.LOP, 0); }, "BTM\n"},
    {"LPS with LOP 0 only advances", none, 0xE8000000,
     [](SCU_DSP& d) { EXPECT_EQ(d.PC.load(), 0x11); }, "LPS\n"},
    {"ENDI", [](SCU_DSP& d) { d.PCP = SCU_DSP::PCP_EX; }, 0xF8000000,
     [](SCU_DSP& d) { EXPECT_EQ(d.PCP.load(), 0x00040000u); EXPECT_EQ(d.PC.load(), 0x11); }, "ENDI\n"},
    {"END keeps the flags", [](SCU_DSP& d) { d.PCP = 0x00F10000; }, 0xF0000000,
     [](SCU_DSP& d) { EXPECT_EQ(d.PCP.load(), 0x00F00000u); EXPECT_EQ(d.PC.load(), 0x11); }, "END\n"},
    {"END leaves the I flag as the host set it", [](SCU_DSP& d) { d.PCP = 0x00050000; }, 0xF0000000,
     [](SCU_DSP& d) { EXPECT_EQ(d.PCP.load(), 0x00040000u); EXPECT_EQ(d.PC.load(), 0x11); }, "END\n"},
};

// Each element of CASES becomes one instance of WordActsAndTraces.
class DspOpsTest : public ScuTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DspOpsTest, WordActsAndTraces) {
    const Case& c = GetParam();
    // The switch word is set before PC and setup, so a setup that writes VSR itself overrides the
    // case's vsr.
    scu_dsp.VSR = c.vsr;
    scu_dsp.PC = 0x10;
    c.setup(scu_dsp);
    con.capture_begin();
    scu_dsp.decode(c.word);
    const std::string out = con.capture_end();
    c.check(scu_dsp);
    char header[32] = "";
    // The header is the PC before the decode (0x10) followed by the word in eight hex digits, and
    // it is printed only when bit 0x20 of the switch word is set.
    if (c.vsr & 0x20) snprintf(header, sizeof header, "00000010 %08X ", c.word);
    EXPECT_EQ(out, std::string(header) + c.trace);
}

// The test name is the case name with every character that is not a letter or digit turned into
// '_', as GoogleTest requires. For example, "SUB borrows" becomes SUB_borrows.
INSTANTIATE_TEST_SUITE_P(Words, DspOpsTest, ::testing::ValuesIn(CASES), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p; p++) n += isalnum((unsigned char)*p) ? *p : '_';
    return n;
});

// Every move from data RAM on the X and Y buses: "MOV [operand],register" in its
// 12 characters, the operand M0-M3 or MC0-MC3 by the low three bits of the field.
TEST_F(ScuTest, EveryBusMoveFromDataRamNamesItsOperandAndRegister) {
    // Index s in the low three bits of the bus field picks the operand. For example, field 0x20 |
    // 4 gives MC0.
    const char* const operands[8] = {"M0", "M1", "M2", "M3", "MC0", "MC1", "MC2", "MC3"};
    const struct {
        bool x_bus;
        uint32_t field;
        char reg;
    } moves[] = {{true, 0x18, 'P'}, {true, 0x20, 'X'}, {false, 0x18, 'A'}, {false, 0x20, 'Y'}};
    for (const auto& m : moves) {
        for (uint32_t s = 0; s < 8; ++s) {
            char text[16];
            snprintf(text, sizeof text, "MOV [%s],%c", operands[s], m.reg);
            // Each bus column is padded to 12 characters. "MOV [M0],P" has 10, so two spaces
            // follow it.
            const std::string move = std::string(text).append(12 - std::strlen(text), ' ');
            const std::string idle = "NOP         ";
            const uint32_t word = m.x_bus ? OP(0, m.field | s, 0, 0) : OP(0, 0, m.field | s, 0);
            scu_dsp.VSR = 0x20;
            scu_dsp.PC = 0x10;
            con.capture_begin();
            scu_dsp.decode(word);
            char header[32];
            snprintf(header, sizeof header, "00000010 %08X ", word);
            // The expected line is the header, the ALU column "NOP ", the X column, the Y column
            // and finally the D1 column "NOP". The column not under test shows "NOP" padded to 12
            // characters.
            EXPECT_EQ(con.capture_end(), header + ("NOP " + (m.x_bus ? move + idle : idle + move)) + "NOP\n");
        }
    }
}

// Words 0x11 to 0x14 each hold "MOV i,[MC0]", stored at byte 4 × i. With LOP = 3, the LPS at 0x10
// runs the following three words once each and stops before 0x14. As a result, PC ends at 0x14,
// CT0 at 3 and bank 0 word 2 holds 0x13.
TEST_F(ScuTest, LpsRunsTheNextWordsOnceEach) {
    scu_dsp.VSR = 0x20;
    scu_dsp.LOP = 3;
    for (uint32_t i = 0x11; i <= 0x14; i++) scu_dsp.write4(i * 4, IMM(0, i));
    scu_dsp.PC = 0x10;
    con.capture_begin();
    scu_dsp.decode(0xE8000000);
    EXPECT_EQ(con.capture_end(),
              "00000010 E8000000 LPS\n"
              "00000011 00001011 NOP NOP         NOP         MOV 11,[MC0]\n"
              "00000012 00001012 NOP NOP         NOP         MOV 12,[MC0]\n"
              "00000013 00001013 NOP NOP         NOP         MOV 13,[MC0]\n");
    EXPECT_EQ(scu_dsp.PC.load(), 0x14);
    EXPECT_EQ(scu_dsp.LOP, 0);
    EXPECT_EQ(scu_dsp.CT0, 3);
    EXPECT_EQ(bank(scu_dsp, 0, 2), 0x13u);
}

// Each stop is requested before the decode, so the loop ends before running any word: PC only
// advances to 0x11 and LOP keeps its 5. thread_reset_stops clears the request from the previous
// round.
TEST_F(ScuTest, LpsStopsWhenTheThreadIsToldToStopOrTheMachineGoesDown) {
    const struct {
        const char* what;
        void (*stop)();
    } stops[] = {{"told to stop", [] { thread_request_stop(ROLE_DSP1); }}, {"going down", thread_request_shutdown}};
    for (const auto& c : stops) {
        SCOPED_TRACE(c.what);
        thread_reset_stops();
        scu_dsp.VSR = 0;
        scu_dsp.LOP = 5;
        scu_dsp.PC = 0x10;
        c.stop();
        scu_dsp.decode(0xE8000000);
        EXPECT_EQ(scu_dsp.PC.load(), 0x11);
        EXPECT_EQ(scu_dsp.LOP, 5);
    }
}

// Control word 0x8000 sets the load index to 0. The program is one MVI at index 0, then depth + 1
// LPS words at indices 1 to depth + 1, then depth − 1 MVI words, then END, making 2 × depth + 2
// words in all. The LPS beyond the bound sits at index depth + 1, which is the index the message
// reports. END is at index 2 × depth + 1, so PC stops one past it and EX is cleared.
TEST_F(ScuTest, LpsNestingIsBoundedAndReported) {
    // LOP = 1, then a chain of LPS words deeper than the bound, then one "MVI 1,LOP"
    // per unwinding level so every level ends, then END.
    scu_dsp.VSR = 0;
    const int depth = SCU_DSP::LPS_DEPTH_MAX;
    host_write(0x80, 0x8000);
    host_write(0x84, MVI(10, 1));
    for (int i = 0; i <= depth; i++) host_write(0x84, 0xE8000000);
    for (int i = 1; i < depth; i++) host_write(0x84, MVI(10, 1));
    host_write(0x84, 0xF0000000);
    start();
    con.capture_begin();
    EXPECT_EQ(scu_dsp.run(100), 3u);
    char want[96];
    snprintf(want, sizeof want, "<SCU DSP> LPS nested deeper than %d at %02X: loop skipped\n", depth, depth + 1);
    EXPECT_EQ(con.capture_end(), want);
    EXPECT_EQ(scu_dsp.PCP.load() & SCU_DSP::PCP_EX, 0u);
    EXPECT_EQ(scu_dsp.PC.load(), 2 * depth + 2);
    EXPECT_EQ(scu_dsp.LOP, 0);
}

}  // namespace
