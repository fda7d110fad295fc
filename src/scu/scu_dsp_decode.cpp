// SCU DSP decoder: the word classes, the trace header, and the operand and flag
// helpers every instruction group shares.
#include "host/console.h"
#include "scu/scu_dsp.h"
#include "scu/scu_dsp_text.h"

void SCU_DSP::decode(uint32_t code) {
    const bool trace = VSR.load(std::memory_order_relaxed) & vsr::DISP_CODE;
    if (trace) con.print("%08lX %08X ", (unsigned long)PC.load(std::memory_order_relaxed), code);

    switch (code >> 30) {
    case 0: op_command(code, trace); break;  // 00  ALU, X bus, multiply, Y bus, D1 bus
    case 1: advance_pc(); break;             // 01  no operation (the trace line stays open)
    case 2: mvi(code, trace); break;         // 10  MVI imm,dest[,cond]
    case 3:
        switch ((code >> 28) & 3) {
        case 0: advance_pc(); break;  // 1100  DMA: moves nothing (the trace line stays open)
        case 1: jmp(code, trace); break;                                   // 1101  JMP
        case 2: (code & 0x08000000) ? lps(trace) : btm(trace); break;      // 1110  BTM / LPS
        case 3: end(code & 0x08000000, trace); break;                      // 1111  END / ENDI
        }
        break;
    }
}

uint32_t SCU_DSP::read_m(unsigned s) {
    const unsigned b = s & 3;
    const uint32_t v = read4(bank_addr(b));
    if (s & 4) ct(b) = uint8_t((ct(b) + 1) & 0x3F);
    return v;
}

void SCU_DSP::write_mc(unsigned b, uint32_t v) {
    write4(bank_addr(b), v);
    ct(b) = uint8_t((ct(b) + 1) & 0x3F);
}

bool SCU_DSP::condition(unsigned c, bool& holds) {
    if (!dsp_text::condition_name(c)) return false;
    const uint32_t pcp = PCP.load(std::memory_order_relaxed);
    unsigned flags = 0;
    if (pcp & PCP_Z) flags |= 0x01;
    if (pcp & PCP_S) flags |= 0x02;
    if (pcp & PCP_C) flags |= 0x04;
    if (pcp & PCP_T) flags |= 0x08;
    const bool any = flags & c & 0x0F;
    holds = (c & 0x20) ? any : !any;
    return true;
}

// Replaces the flag bits in mask with bits, leaving every other bit of the control
// port (the host's execute bit above all) as it is at that moment. A release: the host
// that sees the execute bit cleared by END also sees everything the program wrote.
void SCU_DSP::set_flags(uint32_t mask, uint32_t bits) {
    uint32_t old = PCP.load(std::memory_order_relaxed);
    while (!PCP.compare_exchange_weak(old, (old & ~mask) | bits, std::memory_order_release,
                                      std::memory_order_relaxed)) {
    }
}
