// SCU DSP register dump and listing line, for the monitor.
#include "host/console.h"
#include "scu/scu_dsp.h"

// Copies the plain registers through the base-class assignment, then loads the two atomic words
// one by one; only a copy made between two program words keeps them consistent.
SCU_DSP_SNAPSHOT SCU_DSP::snapshot() const {
    SCU_DSP_SNAPSHOT s;
    static_cast<SCU_DSP_REGISTERS&>(s) = *this;
    s.PC = PC.load(std::memory_order_relaxed);
    s.PCP = PCP.load();
    return s;
}

void SCU_DSP_SNAPSHOT::stat() const {
    const uint32_t pcp = PCP;
    con.print("AC=%08lX:%08lX ", (unsigned long)AC.low, (unsigned long)AC.high_u());
    con.print("RX=%08lX RY=%08lX ", (unsigned long)RX, (unsigned long)RY);
    con.print("CT=%02X:%02X:%02X:%02X ", unsigned(CT0), unsigned(CT1), unsigned(CT2), unsigned(CT3));
    con.print("TOP=%03X TSZCVI-X\n", unsigned(TOP));
    con.print("P =%08lX:%08lX ", (unsigned long)P.low, (unsigned long)P.high_u());
    con.print("RA=%08lX WA=%08lX ", (unsigned long)RA, (unsigned long)WA);
    con.print("TN=%02X   PC=%03X ", unsigned(TN), unsigned(PC));
    con.print("LOP=%03X ", unsigned(LOP));
    char flags[9];
    // Bits 23 down to 16 print left to right under the TSZCVI-X header, bit 17 showing under '-';
    // for example, PCP_EX|PCP_Z (0x210000) prints 00100001.
    for (int i = 0; i < 8; i++) flags[i] = (pcp >> (23 - i) & 1) ? '1' : '0';
    flags[8] = '\0';
    con.print("%s", flags);
    con.print("\n");
}

void SCU_DSP::disasm(uint32_t) { con.print("SCU_DSP disassemble\n"); }
