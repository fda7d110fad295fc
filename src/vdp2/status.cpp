// The VDP2 status dump (the monitor's v command): how each layer is set up.
#include "host/console.h"
#include "vdp2/vdp2.h"

namespace {

// What the dump reads of each layer: word indexes of `reg`, shifts and masks.
struct DUMP_LAYER {
    // Each field names a register as a word index of `reg` (see W below), then a bit or shift, and
    // for multi-bit fields a mask; the table below fills one entry per layer.
    const char* label;
    uint8_t enable_bit;                     // register 0x20
    uint8_t pri_reg, pri_shift;
    // An entry with 0xFF makes the dump print "Cell" and skip every bitmap field, so its bmp_reg,
    // bmsz_shift and bmsz_mask are never read.
    uint8_t bmp_reg, bmp_bit;               // bmp_bit 0xFF: no bitmap mode
    uint8_t plsz_shift;                     // register 0x3A
    uint8_t pnc_reg;
    uint8_t chsz_reg, chsz_bit;
    uint8_t cc_reg, cc_shift, cc_mask;
    const char* const* cc_text;             // colour count pieces (cell mode)
    const char* const* bmp_cc_text;         // colour count pieces (bitmap mode)
    uint8_t bmsz_shift, bmsz_mask;          // bitmap size (in bmp_reg)
    uint8_t map_reg, map_count;             // first map register, number of map registers
    uint8_t mpof_reg, mpof_shift;
};

// Each colour count table has mask + 1 entries for the layers that use it (mask 7, 3 or 1), so the
// masked field always indexes inside it.
const char* const kCc5[8] = {"4p ", "8p ", "11p ", "15c ", "24c ", "N/A ", "N/A ", "N/A "};
const char* const kCc5Bmp[8] = {"4p ", "8p ", "11p ", "15c ", "32c ", "N/A ", "N/A ", "N/A "};
const char* const kCc4[4] = {"4p ", "8p ", "11p ", "15c "};
const char* const kCc2[2] = {"4p ", "8p "};

// Register byte offset to word index: W(0x28) is 0x14.
constexpr uint8_t W(int offset) { return uint8_t(offset / 2); }

// Entries follow VDP2_LAYER order, since the dump indexes this table with the layer number.
const DUMP_LAYER kDump[LAYER_COUNT] = {
    {"v2 NBG0 ", 0, W(0xF8), 0, W(0x28), 1, 0, W(0x30), W(0x28), 0, W(0x28), 4, 7, kCc5, kCc5Bmp, 2, 3, W(0x40), 2, W(0x3C), 0},
    {"v3 NBG1 ", 1, W(0xF8), 8, W(0x28), 9, 2, W(0x32), W(0x28), 8, W(0x28), 12, 3, kCc4, kCc4, 10, 3, W(0x44), 2, W(0x3C), 4},
    {"v4 NBG2 ", 2, W(0xFA), 0, 0, 0xFF, 4, W(0x34), W(0x2A), 0, W(0x2A), 1, 1, kCc2, kCc2, 0, 0, W(0x48), 2, W(0x3C), 8},
    {"v5 NBG3 ", 3, W(0xFA), 8, 0, 0xFF, 6, W(0x36), W(0x2A), 4, W(0x2A), 5, 1, kCc2, kCc2, 0, 0, W(0x4C), 2, W(0x3C), 12},
    {"v6 RBG0 ", 4, W(0xFC), 0, W(0x2A), 9, 8, W(0x38), W(0x2A), 8, W(0x2A), 12, 7, kCc5, kCc5, 10, 1, W(0x50), 8, W(0x3E), 0},
    {"v7 RBG1 ", 5, W(0xF8), 0, 0, 0xFF, 12, W(0x30), W(0x28), 0, W(0x28), 4, 7, kCc5, kCc5, 0, 0, W(0x60), 8, W(0x3E), 4},
};

const char* const kPlaneSize[4] = {"Plane(1x1y) ", "Plane(2x1y) ", "N/A ", "Plane(2x2y) "};
const char* const kBitmapSize[4] = {"512x256y", "512x512y", "1024x256y", "1024x512y"};

// Address pieces of planes A-P: four per line.
const char* const kPlanePiece[16] = {
    "\tADDR=(A:%08X,", "B:%08X,", "C:%08X,", "D:%08X)\n",
    "\t     (E:%08X,", "F:%08X,", "G:%08X,", "H:%08X)\n",
    "\t     (I:%08X,", "J:%08X,", "K:%08X,", "L:%08X)\n",
    "\t     (M:%08X,", "N:%08X,", "O:%08X,", "P:%08X)\n",
};

}  // namespace

void VDP2::disp_status() {
    // Reads one register word, shifts it right and masks it: f(0x14, 4, 7) on 0x0030 gives 3.
    auto f = [this](int r, int shift, uint32_t mask) { return (uint32_t(reg[r].load()) >> shift) & mask; };
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        const DUMP_LAYER& d = kDump[layer];
        con.print("%s", d.label);
        // The first mark is the layer's enable bit in register 0x20; the second is the display
        // switch in VSR.
        con.print(f(0x20 / 2, d.enable_bit, 1) ? "o " : "x ");
        con.print(VSR.load() & layer_switch(layer) ? "o " : "x ");
        const int pri = int(f(d.pri_reg, d.pri_shift, 7));
        bool bitmap = false;
        // Layers without bitmap mode still print their priority, but always print Cell.
        if (d.bmp_bit == 0xFF) {
            con.print("Pri(%01d) Cell ", pri);
        } else {
            con.print("Pri(%01d) ", pri);
            bitmap = f(d.bmp_reg, d.bmp_bit, 1);
            con.print(bitmap ? "BMP " : "Cell ");
        }
        const uint32_t mpof = f(d.mpof_reg, d.mpof_shift, 7);
        if (bitmap) {
            con.print("%s", kBitmapSize[f(d.bmp_reg, d.bmsz_shift, d.bmsz_mask)]);
            con.print("%s", d.bmp_cc_text[f(d.cc_reg, d.cc_shift, d.cc_mask)]);
            // In bitmap mode the map offset alone gives the address in 128 KB steps: mpof 3 prints
            // 00060000.
            con.print("ADDR=%08X\n", unsigned(mpof << 17));
            continue;
        }
        // Plane size value 2 prints N/A and clears no plane bits below.
        const uint32_t psz = f(0x3A / 2, d.plsz_shift, 3);
        const uint32_t pnc = reg[d.pnc_reg].load();
        // Bit 15 of the name control register selects one-word names and bit 14 is printed as
        // CNsup.
        const bool one_word = pnc & 0x8000;
        const bool big = f(d.chsz_reg, d.chsz_bit, 1);
        con.print("%s", kPlaneSize[psz]);
        con.print(one_word ? "Pname(1w) " : "Pname(2w) ");
        con.print(big ? "Char(2x2y) " : "Char(1x1y) ");
        con.print("%s", d.cc_text[f(d.cc_reg, d.cc_shift, d.cc_mask)]);
        con.print(pnc & 0x4000 ? "CNsup(1)\n" : "CNsup(0)\n");
        // Each map register holds two planes, low byte first: two registers give A-D, eight give
        // A-P.
        for (int p = 0; p < d.map_count * 2; ++p) {
            uint32_t map = reg[d.map_reg + p / 2].load();
            // The 6-bit map field takes the 3-bit map offset above it as bits 6-8.
            uint32_t n = ((p & 1 ? map >> 8 : map) & 0x3F) | mpof << 6;
            // Larger planes span 2 or 4 map numbers, so the low bits are dropped to the first one.
            if (psz == 1) n &= ~1u;
            else if (psz == 3) n &= ~3u;
            // Two-word names and 1x1 characters take more memory per plane, so each doubles or
            // quadruples the step. For example, map byte 5, mpof 0, plane 1x1, two-word names and
            // 1x1 characters: 5 becomes 10, then 40, and 40 << 11 prints 00014000.
            if (!one_word) n <<= 1;
            if (!big) n <<= 2;
            // The pieces print four addresses per line, so NBG layers stop after line A-D.
            con.print(kPlanePiece[p], unsigned(n << 11));
        }
    }
    // The sprite layer has no register setup here, only its display switch.
    con.print("vb SPRI   ");
    con.print(VSR.load() & SPRITE_SWITCH ? "o \n" : "x \n");
}
