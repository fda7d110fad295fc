// Serial communication interface: storage only; the status register always shows
// an empty transmitter and no received data.
#include "sh2/sh.h"

namespace {
struct SciReg {
    uint32_t addr;
    uint8_t SH::*field;
    const char* rd;
    const char* wr;
};
const SciReg kSci[] = {
    {0xFFFFFE00, &SH::SCI_SMR, "\tSCI_SMR > %02X\n", "\tSCI_SMR < %02X\n"},
    {0xFFFFFE01, &SH::SCI_BRR, "\tSCI_BRR > %02X\n", "\tSCI_BRR < %02X\n"},
    {0xFFFFFE02, &SH::SCI_SCR, "\tSCI_SCR > %02X\n", "\tSCI_SCR < %02X\n"},
    {0xFFFFFE03, &SH::SCI_TDR, "\tSCI_TDR > %02X\n", "\tSCI_TDR < %02X\n"},
};
}  // namespace

bool SH::onchip_sci(uint32_t a, int w, bool write, uint32_t& d) {
    if (w != 1) return false;
    for (const SciReg& r : kSci) {
        if (r.addr != a) continue;
        if (write) {
            trace(r.wr, d);
            this->*r.field = uint8_t(d);
        } else {
            d = this->*r.field;
            trace(r.rd, d);
        }
        return true;
    }
    if (a == 0xFFFFFE04) {  // SCI_SSR
        if (write) {
            trace("\tSCI_SSR < %02X\n", d);
            SCI_SSR &= uint8_t(d | 0x06);
        } else {
            SCI_SSR = uint8_t((SCI_SSR & 0x87) | 0x84);
            d = SCI_SSR;
            trace("\tSCI_SSR > %02X\n", d);
        }
        return true;
    }
    if (a == 0xFFFFFE05 && !write) {  // SCI_RDR: read only
        d = SCI_RDR;
        trace("\tSCI_RDR > %02X\n", d);
        return true;
    }
    return false;
}
