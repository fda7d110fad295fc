// User break controller: storage only, nothing compares against it.
#include "sh2/sh.h"
#include "sh2/sh_split_reg.h"

namespace {

// 32-bit registers, also reachable a half at a time.
#define UBC_LONG(addr, name)                                                                   \
    {addr, &SH::name, "\t" #name " > %08X\n", "\t" #name " < %08X\n", "\t" #name "(high) > %04X\n", \
     "\t" #name "(high) < %04X\n", "\t" #name "(low ) > %04X\n", "\t" #name "(low ) < %04X\n"}
const SplitReg<uint32_t> kLongs[] = {
    UBC_LONG(0xFFFFFF40, UBC_BARA), UBC_LONG(0xFFFFFF44, UBC_BAMRA),
    UBC_LONG(0xFFFFFF60, UBC_BARB), UBC_LONG(0xFFFFFF64, UBC_BAMRB),
    UBC_LONG(0xFFFFFF70, UBC_BDRB), UBC_LONG(0xFFFFFF74, UBC_BDMRB),
};
#undef UBC_LONG

// 16-bit registers; a 32-bit access reaches them as the upper half of the long.
struct WordReg {
    uint32_t addr;
    uint16_t SH::*field;
    const char *rd16, *wr16, *rd32, *wr32;
};
#define UBC_WORD(addr, name) \
    {addr, &SH::name, "\t" #name " > %04X\n", "\t" #name " < %04X\n", "\t" #name " > %08X\n", "\t" #name " < %08X\n"}
const WordReg kWords[] = {
    UBC_WORD(0xFFFFFF48, UBC_BBRA), UBC_WORD(0xFFFFFF68, UBC_BBRB), UBC_WORD(0xFFFFFF78, UBC_BRCR),
};
#undef UBC_WORD

}  // namespace

bool SH::onchip_ubc(uint32_t a, int w, bool write, uint32_t& d) {
    for (const auto& r : kLongs) {
        if (const char* text = split_reg_access(*this, r, a, w, write, d)) {
            trace(text, d);
            return true;
        }
    }
    for (const WordReg& r : kWords) {
        if (a != r.addr || w == 1) continue;
        uint16_t& f = this->*r.field;
        if (w == 2) {
            if (write) {
                trace(r.wr16, d);
                f = uint16_t(d);
            } else {
                d = f;
                trace(r.rd16, d);
            }
        } else {
            if (write) {
                trace(r.wr32, d);
                f = uint16_t(d >> 16);
            } else {
                d = uint32_t(f) << 16;
                trace(r.rd32, d);
            }
        }
        return true;
    }
    return false;
}
