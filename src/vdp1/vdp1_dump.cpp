// VDP1 command dumps: one record with every field decoded, and a short list of the
// whole table following its jumps.
#include "host/console.h"
#include "scu/scu.h"
#include "vdp1/vdp1.h"

namespace {

constexpr uint32_t kRecordMask = 0x7FFE0;

constexpr const char* kJumpNames[8] = {"J_next", "J_asgn", "J_call", "J_ret ", "s_next", "s_asgn", "s_call", "s_ret "};
constexpr const char* kDirNames[4] = {"--", "-H", "V-", "VH"};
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

// Field lines of the record view.
enum Field : uint8_t { F_CTRL, F_LNK, F_PMOD, F_COLR, F_SRCA, F_SIZE, F_A, F_C, F_GRDA, F_NONE };

struct View {
    const char* title;
    Field fields[10];
};
// By command kind (CTRL bits 3-0); a null title shows nothing.
const View kViews[16] = {
    /* 0 */ {"Normal Sprite Draw\n", {F_CTRL, F_LNK, F_PMOD, F_COLR, F_SRCA, F_SIZE, F_A, F_GRDA, F_NONE}},
    /* 1 */ {"Scalable Sprite Draw\n", {F_CTRL, F_LNK, F_PMOD, F_COLR, F_SRCA, F_SIZE, F_A, F_C, F_GRDA, F_NONE}},
    {}, {}, {}, {}, {}, {},
    /* 8 */ {"Set User Clipping Area\n", {F_CTRL, F_LNK, F_A, F_C, F_NONE}},
    /* 9 */ {"Set System Clipping Area\n", {F_CTRL, F_LNK, F_C, F_NONE}},
    /* A */ {"Set Relative Axis\n", {F_CTRL, F_LNK, F_A, F_C, F_NONE}},
    {}, {}, {}, {}, {},
};

// A coordinate word as the record view shows it, by its bit 14.
unsigned shown(uint16_t w) { return (w & 0x4000) ? unsigned(w | 0xF800) : unsigned(w & 0x7FF); }

const char* ox(bool set) { return set ? "o" : "x"; }

}  // namespace

void VDP1::command_view(uint32_t addr) {
    if (!VRAM) return;
    const uint32_t a = addr & kRecordMask;
    auto w = [&](uint32_t i) { return word(a + 2 * i); };
    con.print("ADDR=%05X\t", unsigned(a));
    for (uint32_t i = 0; i < 16; ++i) {
        if (i == 8) con.print("\n\t\t");
        con.print("%02X%02X,", unsigned(w(i) >> 8), unsigned(w(i) & 0xFF));
    }
    con.print("\n");

    const uint16_t ctrl = w(0);
    const uint32_t kind = ctrl & 0xF;
    const View& v = kViews[kind];
    if (!v.title) return;
    con.print("%s", v.title);
    for (Field f : v.fields) {
        switch (f) {
        case F_CTRL:
            con.print("<CTRL>");
            con.print(" END=");
            con.print("%s", ox(ctrl & 0x8000));
            con.print(" JP=");
            con.print("%s", kJumpNames[(ctrl >> 12) & 7]);
            con.print(" Dir=");
            con.print("%s", kDirNames[(ctrl >> 4) & 3]);
            con.print("\n");
            break;
        case F_LNK:
            con.print("<LNK >");
            con.print(" =%04X addr(%05X)\n", unsigned(w(1)), unsigned(w(1)) * 8);
            break;
        case F_PMOD: {
            const uint16_t pmod = w(2);
            con.print("<PMOD>");
            for (const Flag& fl : kPmodFlags) {
                con.print("%s", fl.label);
                con.print("%s", ox(pmod & fl.bit));
            }
            con.print(",CM:");
            con.print("%s", kColourModeNames[(pmod >> 3) & 7]);
            con.print(",CC:%01X\n", unsigned(pmod & 7));
            break;
        }
        case F_COLR:
            con.print("<COLR>");
            con.print(" =%04X addr(%05X)\n", unsigned(w(3)), unsigned(w(3)) * 8);
            break;
        case F_SRCA:
            con.print("<SRCA>");
            con.print(" =%04X addr(%05X)\n", unsigned(w(4)), unsigned(w(4)) * 8);
            break;
        case F_SIZE: {
            const uint16_t size = w(5);
            const unsigned height = (size & 0xFF) * (kind == 1 ? 8u : 1u);
            con.print("<SIZE>");
            con.print(" X:%04X,Y:%04X\n", unsigned((size >> 8) & 0x3F) * 8, height);
            break;
        }
        case F_A:
            con.print("<A   > X:");
            con.print("%04X,Y:", shown(w(6)));
            con.print("%04X\n", shown(w(7)));
            break;
        case F_C:
            con.print("<C   > X:");
            con.print("%04X,Y:", shown(w(10)));
            con.print("%04X\n", shown(w(11)));
            break;
        case F_GRDA:
            con.print("<GRDA>");
            con.print(" =%04X addr(%05X)\n", unsigned(w(14)), unsigned(w(14)) * 8);
            break;
        case F_NONE: return;
        }
    }
}

void VDP1::disp_status() {
    if (!VRAM) return;
    uint32_t a = 0, ret = 0;
    bool called = false;
    for (uint32_t n = 0; n < MAX_COMMANDS && a < TABLE_END; ++n) {
        const uint16_t ctrl = word(a);
        auto w = [&](uint32_t i) { return unsigned(word(a + 2 * i)); };
        if (!(ctrl & 0x4000)) {
            con.print("%05X\t", unsigned(a));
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
                return;
            default: con.print("N/A\n"); break;
            }
        }
        switch ((ctrl >> 12) & 3) {
        case 0: a += 0x20; break;
        case 1: a = w(1) * 8; break;
        case 2:
            ret = a + 0x20;
            called = true;
            a = w(1) * 8;
            break;
        case 3:
            if (!called) return;  // nothing to return to: the list ends here
            a = ret;
            called = false;
            break;
        }
    }
}
