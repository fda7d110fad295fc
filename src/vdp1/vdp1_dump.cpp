// VDP1 command dumps: one record with every field decoded, and a short list of the
// whole table following its jumps.
#include "host/console.h"
#include "scu/scu.h"
#include "vdp1/vdp1.h"

namespace {

// Keeps an address 32-byte aligned and below 0x80000, where the table ends: 0x12345 becomes
// 0x12340.
constexpr uint32_t kRecordMask = 0x7FFE0;

// Indexed by CTRL bits 14-12; the s names are those with bit 14, the skip flag, set.
constexpr const char* kJumpNames[8] = {"J_next", "J_asgn", "J_call", "J_ret ", "s_next", "s_asgn", "s_call", "s_ret "};
// Indexed by CTRL bits 5-4: V is the up-down mirror, H the left-right one.
constexpr const char* kDirNames[4] = {"--", "-H", "V-", "VH"};
// Indexed by PMOD bits 5-3; codes 6 and 7 have no mode.
constexpr const char* kColourModeNames[8] = {" 16c-bank", " 16c-lut ", " 64c-bank", "128c-bank",
                                             "256c-bank", "15bit-rbg", "-- N/A --", "-- N/A --"};

// PMOD flags in the order they are shown.
struct Flag {
    const char* label;
    uint16_t bit;
};
constexpr Flag kPmodFlags[] = {
    {" MON:", 0x8000}, {",HSS:", 0x1000}, {",Pclp:", 0x0800}, {",Clip:", 0x0400},
    {",Cmod:", 0x0200}, {",Mesh:", 0x0100}, {",ECD:", 0x0080}, {",SPD:", 0x0040},
};

// Field lines of the record view: the label, how the line shows its word (an address
// word also as a byte address, a point as its X and Y words), and the word.
enum class Shows : uint8_t { CTRL, ADDRESS, PMOD, SIZE, POINT };
struct Field {
    const char* label;
    Shows shows;
    // Index of the record's word; a POINT line also shows the next word as its Y.
    uint8_t word;
};
// A and C read words 6-7 and 10-11, the XA-YA and XC-YC pairs; GRDA is word 14.
constexpr Field F_CTRL{"<CTRL>", Shows::CTRL, 0}, F_LNK{"<LNK >", Shows::ADDRESS, 1},
    F_PMOD{"<PMOD>", Shows::PMOD, 2}, F_COLR{"<COLR>", Shows::ADDRESS, 3}, F_SRCA{"<SRCA>", Shows::ADDRESS, 4},
    F_SIZE{"<SIZE>", Shows::SIZE, 5}, F_A{"<A   >", Shows::POINT, 6}, F_C{"<C   >", Shows::POINT, 10},
    F_GRDA{"<GRDA>", Shows::ADDRESS, 14};

// A view's lines in order; the entries after the last one given are null.
struct View {
    const char* title;
    const Field* fields[10];  // up to the first null
};
// By command kind (CTRL bits 3-0); a null title shows nothing.
const View kViews[16] = {
    /* 0 */ {"Normal Sprite Draw\n", {&F_CTRL, &F_LNK, &F_PMOD, &F_COLR, &F_SRCA, &F_SIZE, &F_A, &F_GRDA}},
    /* 1 */ {"Scalable Sprite Draw\n", {&F_CTRL, &F_LNK, &F_PMOD, &F_COLR, &F_SRCA, &F_SIZE, &F_A, &F_C, &F_GRDA}},
    {}, {}, {}, {}, {}, {},
    /* 8 */ {"Set User Clipping Area\n", {&F_CTRL, &F_LNK, &F_A, &F_C}},
    /* 9 */ {"Set System Clipping Area\n", {&F_CTRL, &F_LNK, &F_C}},
    /* A */ {"Set Relative Axis\n", {&F_CTRL, &F_LNK, &F_A, &F_C}},
    {}, {}, {}, {}, {},
};

// A coordinate word as the record view shows it, by its bit 14.
unsigned shown(uint16_t w) { return (w & 0x4000) ? unsigned(w | 0xF800) : unsigned(w & 0x7FF); }

const char* ox(bool set) { return set ? "o" : "x"; }

}  // namespace

// Prints the record's 16 words in hex, eight to a line, then one decoded line per field for kinds
// that have a view; prints nothing while VRAM is unset.
void VDP1::command_view(uint32_t addr) {
    if (!VRAM) return;
    // Any address inside a record shows that record: 0x00025 shows the one at 0x00020.
    const uint32_t a = addr & kRecordMask;
    auto w = [&](uint32_t i) { return word(a + 2 * i); };
    con.print("ADDR=%05X\t", unsigned(a));
    for (uint32_t i = 0; i < 16; ++i) {
        // The ninth word starts the second hex line, tabbed under the first.
        if (i == 8) con.print("\n\t\t");
        con.print("%02X%02X,", unsigned(w(i) >> 8), unsigned(w(i) & 0xFF));
    }
    con.print("\n");

    const uint16_t ctrl = w(0);
    const uint32_t kind = ctrl & 0xF;
    const View& v = kViews[kind];
    // Kinds 2-7 and 11-15 stop after the hex lines.
    if (!v.title) return;
    con.print("%s", v.title);
    for (const Field* f : v.fields) {
        // The first null ends the view: kind 9 shows its title and three field lines.
        if (!f) return;
        const uint16_t value = w(f->word);
        con.print("%s", f->label);
        switch (f->shows) {
        case Shows::CTRL:
            con.print(" END=%s JP=%s Dir=%s\n", ox(value & 0x8000), kJumpNames[(value >> 12) & 7],
                      kDirNames[(value >> 4) & 3]);
            break;
        // Address words hold the address / 8: 0x0100 shows addr(00800).
        case Shows::ADDRESS: con.print(" =%04X addr(%05X)\n", unsigned(value), unsigned(value) * 8); break;
        case Shows::PMOD:
            for (const Flag& fl : kPmodFlags) con.print("%s%s", fl.label, ox(value & fl.bit));
            con.print(",CM:%s,CC:%01X\n", kColourModeNames[(value >> 3) & 7], unsigned(value & 7));
            break;
        case Shows::SIZE: {
            // Kind 1 shows the height times 8, others the low byte as it is: SIZE 0x0A10 on kind 0
            // shows X:0050,Y:0010.
            const unsigned height = (value & 0xFF) * (kind == 1 ? 8u : 1u);
            con.print(" X:%04X,Y:%04X\n", unsigned((value >> 8) & 0x3F) * 8, height);
            break;
        }
        // With bit 14 set a word shows with bits 15-11 on (0x4005 as F805); with it clear, bits
        // 10-0 only (0x0805 as 0005).
        case Shows::POINT: con.print(" X:%04X,Y:%04X\n", shown(value), shown(w(f->word + 1u))); break;
        }
    }
}

// Lists the table from address 0 in walk order, one entry per record not skipped; stops at an
// unskipped end record of kind 0, a return with nothing to return to, address 0x80000 or
// MAX_COMMANDS records, so a looping table still ends.
void VDP1::disp_status() {
    if (!VRAM) return;
    uint32_t a = 0, ret = 0;
    bool called = false;
    for (uint32_t n = 0; n < MAX_COMMANDS && a < TABLE_END; ++n) {
        const uint16_t ctrl = word(a);
        auto w = [&](uint32_t i) { return unsigned(word(a + 2 * i)); };
        // A skipped record prints nothing, but its jump is still followed.
        if (!(ctrl & 0x4000)) {
            con.print("%05X\t", unsigned(a));
            // The key is the end flag moved down to 0x80 plus the kind: an end record of kind 4
            // gives 0x84, prints N/A and the list goes on.
            switch (((ctrl >> 8) & 0x80) | (ctrl & 0xF)) {
            case 0x00:
                con.print("Normal Sprite Draw\n");
                con.print("\t\tSRCA(%04X)\n", w(4));
                con.print("\t\tSIZE(%02X,%02X)\n", ((w(5) >> 8) & 3) * 8, w(5) & 0xFF);
                con.print("\t\tA(%04X,%04X)\n", w(6) & 0x7F, w(7) & 0x7F);
                break;
            case 0x01: con.print("Scaled Sprite Draw\n"); break;
            case 0x02: con.print("Distorted Sprite Draw\n"); break;
            case 0x04: {
                const unsigned colr = w(3);
                con.print("Polygon Draw\n");
                con.print("\t\tPMOD(%04X)\n", w(2));
                // Each 5-bit field is shifted up by 3: COLR 0x7FFF shows R:F8,G:F8,B:F8.
                con.print("\t\tCOLR(R:%02X,G:%02X,B:%02X)\n", (colr >> 10 & 31) << 3, (colr >> 5 & 31) << 3,
                          (colr & 31) << 3);
                con.print("\t\tA(%04X,%04X)-", w(6), w(7));
                con.print("B(%04X,%04X)-", w(8), w(9));
                con.print("C(%04X,%04X)-", w(10), w(11));
                con.print("D(%04X,%04X)\n", w(12), w(13));
                break;
            }
            case 0x05: con.print("Polyline Draw\n"); break;
            case 0x06: con.print("Line Draw\n"); break;
            case 0x08:
                con.print("Set User Clipping\n");
                con.print("\t\tA(%04X,%04X)-", w(6), w(7));
                con.print("C(%04X,%04X)\n", w(10), w(11));
                break;
            case 0x09:
                con.print("Set System Clipping\n");
                con.print("\t\tC(%04X,%04X)\n", w(10), w(11));
                break;
            case 0x0A:
                con.print("Set Local\n");
                con.print("\t\tA(%04X,%04X)\n", w(6), w(7));
                break;
            case 0x80:
                con.print("Draw end command\n");
                scu.raise_unmasked(scu_source::SPRITE_DRAW_END);  // the list's end raises it whatever the mask
                // The end record's jump is not followed.
                return;
            default: con.print("N/A\n"); break;
            }
        }
        // Jump mode from CTRL bits 13-12; one return address is kept, so a call inside a call
        // replaces it.
        switch ((ctrl >> 12) & 3) {
        case 0: a += 0x20; break;
        // LNK 0x0040 jumps to 0x00200.
        case 1: a = w(1) * 8; break;
        case 2:
            // A call at 0x00100 returns to 0x00120, the record after it.
            ret = a + 0x20;
            called = true;
            a = w(1) * 8;
            break;
        case 3:
            if (!called) return;  // nothing to return to: the list ends here
            a = ret;
            // A second return with no new call ends the list.
            called = false;
            break;
        }
    }
}
