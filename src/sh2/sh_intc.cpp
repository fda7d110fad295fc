// Interrupt controller registers: the priority nibbles ti0-ti7 (IPRA, IPRB) and the
// vector registers. Interrupt acceptance reads them (sh_inter.cpp).
#include "sh2/sh.h"
#include "sh2/sh_split_reg.h"

namespace {

// 16-bit registers, also reachable a byte at a time.
#define INTC_WORD(addr, name)                                                             \
    {addr, &SH::name, "\t" #name " > %04X\n", "\t" #name " < %04X\n",                    \
     "\t" #name "(high) > %02X\n", "\t" #name "(high) < %02X\n", "\t" #name "(low ) > %02X\n", \
     "\t" #name "(low ) < %02X\n"}
const SplitReg<uint16_t> kWords[] = {
    INTC_WORD(0xFFFFFE62, INTC_VCRA),   INTC_WORD(0xFFFFFE64, INTC_VCRB),
    INTC_WORD(0xFFFFFE66, INTC_VCRC),   INTC_WORD(0xFFFFFE68, INTC_VCRD),
    INTC_WORD(0xFFFFFEE0, INTC_ICR),    INTC_WORD(0xFFFFFEE4, INTC_VCRWDT),
};
#undef INTC_WORD

// Priority registers: four nibble fields each, top nibble first.
struct PrioReg {
    uint32_t addr;
    uint8_t SH::*nib[4];
    const char* name;
};
const PrioReg kPrio[] = {
    {0xFFFFFE60, {&SH::ti7, &SH::ti6, &SH::ti5, &SH::ti4}, "INTC_IPRB"},
    {0xFFFFFEE2, {&SH::ti3, &SH::ti2, &SH::ti1, &SH::ti0}, "INTC_IPRA"},
};
const char* const kPrioText[2][6] = {
    // 16-bit read, write; high byte read, write; low byte read, write
    {"\tINTC_IPRB > %04X\n", "\tINTC_IPRB < %04X\n", "\tINTC_IPRB(high) > %02X\n",
     "\tINTC_IPRB(high) < %02X\n", "\tINTC_IPRB(low ) > %02X\n", "\tINTC_IPRB(low ) < %02X\n"},
    {"\tINTC_IPRA > %04X\n", "\tINTC_IPRA < %04X\n", "\tINTC_IPRA(high) > %02X\n",
     "\tINTC_IPRA(high) < %02X\n", "\tINTC_IPRA(low ) > %02X\n", "\tINTC_IPRA(low ) < %02X\n"},
};

}  // namespace

bool SH::onchip_intc(uint32_t a, int w, bool write, uint32_t& d) {
    for (const auto& r : kWords) {
        if (const char* text = split_reg_access(*this, r, a, w, write, d)) {
            trace(text, d);
            return true;
        }
    }
    for (int p = 0; p < 2; ++p) {
        const PrioReg& r = kPrio[p];
        if (a != r.addr && a != r.addr + 1) continue;
        if (w == 2 && a == r.addr) {
            if (write) {
                trace(kPrioText[p][1], d);
                for (int k = 0; k < 4; ++k) this->*r.nib[k] = uint8_t((d >> (12 - 4 * k)) & 15);
            } else {
                d = 0;
                for (int k = 0; k < 4; ++k) d |= uint32_t(this->*r.nib[k]) << (12 - 4 * k);
                trace(kPrioText[p][0], d);
            }
            return true;
        }
        if (w == 1) {
            const int k = a == r.addr ? 0 : 2;  // first nibble of this byte
            const int t = a == r.addr ? 2 : 4;
            if (write) {
                trace(kPrioText[p][t + 1], d);
                this->*r.nib[k] = uint8_t((d >> 4) & 15);
                this->*r.nib[k + 1] = uint8_t(d & 15);
            } else {
                d = uint32_t(this->*r.nib[k]) << 4 | this->*r.nib[k + 1];
                trace(kPrioText[p][t], d);
            }
            return true;
        }
    }
    return false;
}
