// SCU DSP operation command (bits 31-30 = 00): ALU, X bus, multiply, Y bus and D1 bus
// in one word, each step seeing the results of the steps before it.
#include "host/console.h"
#include "scu/scu_dsp.h"
#include "scu/scu_dsp_text.h"

namespace {
constexpr uint32_t SZC = SCU_DSP::PCP_S | SCU_DSP::PCP_Z | SCU_DSP::PCP_C;

uint32_t flag_bits(bool s, bool z, bool c) {
    return (s ? SCU_DSP::PCP_S : 0) | (z ? SCU_DSP::PCP_Z : 0) | (c ? SCU_DSP::PCP_C : 0);
}
}  // namespace

void SCU_DSP::op_command(uint32_t code, bool trace) {
    alu_step(code, trace);
    xbus_step(code, trace);
    // Multiply: the full signed product of RX (as the X bus left it) and RY (before
    // the Y bus loads it).
    MUL.set(uint64_t(int64_t(int32_t(RX)) * int64_t(int32_t(RY))));
    ybus_step(code, trace);
    d1bus_step(code, trace);
    advance_pc();
}

// ALU (bits 29-26): from A and P as they were before this word.
void SCU_DSP::alu_step(uint32_t code, bool trace) {
    const unsigned op = (code >> 26) & 0xF;
    if (trace) con.print("%s", dsp_text::ALU[op]);

    auto logic_flags = [this] {
        const uint64_t r = ALU.u64();
        set_flags(SZC, flag_bits(r >> 63, r == 0, false));
    };
    auto add = [this] {  // 64-bit sum; C is the carry out of bit 63
        const uint64_t a = AC.u64(), s = a + P.u64();
        ALU.set(s);
        set_flags(SZC, flag_bits(s >> 63, s == 0, s < a));
    };
    auto shift_flags = [this](bool c) {
        set_flags(SZC, flag_bits(AC.low >> 31, AC.u64() == 0, c));
    };
    const uint32_t h = AC.high_u();

    switch (op) {
    case 0x0: break;  // NOP
    case 0x1: ALU.low = AC.low & P.low; ALU.high = AC.high & P.high; logic_flags(); break;  // AND
    case 0x2: ALU.low = AC.low | P.low; ALU.high = AC.high | P.high; logic_flags(); break;  // OR
    case 0x3: ALU.low = AC.low ^ P.low; ALU.high = AC.high ^ P.high; logic_flags(); break;  // XOR
    case 0x4: add(); break;                                                                 // ADD
    case 0x5: {  // SUB: high words only; C is the borrow
        const uint32_t a = AC.high_u(), p = P.high_u(), d = a - p;
        ALU.set_high(d);
        set_flags(SZC, flag_bits(d >> 31, d == 0, a < p));
        break;
    }
    case 0x7:  // AD2: sign-extend both high words from bit 23, then ADD
        if (AC.high_u() & 0x800000) AC.set_high(AC.high_u() | 0xFF000000);
        if (P.high_u() & 0x800000) P.set_high(P.high_u() | 0xFF000000);
        add();
        break;
    case 0x8: AC.high = AC.high / 2; shift_flags(h & 1); break;  // SR: signed, toward zero
    case 0x9: {  // RR: as SR, then bit 31 takes the bit shifted out
        const bool c = h & 1;
        AC.set_high((uint32_t(AC.high / 2) & 0x7FFFFFFF) | (c ? 0x80000000 : 0));
        shift_flags(c);
        break;
    }
    case 0xA: AC.set_high(h << 1); shift_flags(h >> 31); break;                // SL
    case 0xB: AC.set_high(h << 1 | h >> 31); shift_flags(h >> 31); break;      // RL
    case 0xF: AC.set_high(h << 8 | h >> 24); shift_flags(h >> 23 & 1); break; // RL8
    default: break;  // 6, 12, 13, 14: no meaning
    }
}

// X bus (bits 25-20): P or RX from data RAM, or P from the previous word's product.
void SCU_DSP::xbus_step(uint32_t code, bool trace) {
    const unsigned x = (code >> 20) & 0x3F, s = x & 7;
    if (x < 0x08) {
        if (trace) con.print("%s", dsp_text::BUS_NOP);
    } else if (x >= 0x10 && x < 0x18) {
        if (trace) con.print("%s", dsp_text::X_MUL_P);
        P = MUL;
    } else if (x >= 0x18 && x < 0x20) {
        if (trace) con.print("%s", dsp_text::X_TO_P[s]);
        P.set_high(read_m(s));
    } else if (x >= 0x20 && x < 0x28) {
        if (trace) con.print("%s", dsp_text::X_TO_X[s]);
        RX = read_m(s);
    } else {
        con.print("%s", dsp_text::BUS_BAD);  // printed whatever VSR holds
    }
}

// Y bus (bits 19-14): A or RY from data RAM, A cleared, or A from this word's ALU.
void SCU_DSP::ybus_step(uint32_t code, bool trace) {
    const unsigned y = (code >> 14) & 0x3F, s = y & 7;
    if (y < 0x08) {
        if (trace) con.print("%s", dsp_text::BUS_NOP);
    } else if (y < 0x10) {
        if (trace) con.print("%s", dsp_text::Y_CLR_A);
        AC = DSP_LONG{};
    } else if (y < 0x18) {
        if (trace) con.print("%s", dsp_text::Y_ALU_A);
        AC = ALU;
    } else if (y < 0x20) {
        if (trace) con.print("%s", dsp_text::Y_TO_A[s]);
        AC.set_high(read_m(s));
    } else if (y < 0x28) {
        if (trace) con.print("%s", dsp_text::Y_TO_Y[s]);
        RY = read_m(s);
    } else {
        con.print("%s", dsp_text::BUS_BAD);  // printed whatever VSR holds
    }
}

// D1 bus (bits 13-0): an 8-bit immediate or a transfer into a destination.
void SCU_DSP::d1bus_step(uint32_t code, bool trace) {
    const unsigned kind = (code >> 12) & 3, d = (code >> 8) & 0xF, src = code & 0xF;
    const char* dname = dsp_text::D1_DEST[d];
    auto store = [this, d](uint32_t v) {
        switch (d) {
        case 0: case 1: case 2: case 3: write_mc(d, v); break;
        case 4: RX = v; break;
        case 5: P.set_high(v); break;
        case 6: RA = v; break;
        case 7: WA = v; break;
        case 10: LOP = uint16_t(v & 0xFFF); break;
        case 11: TOP = uint8_t(v); break;
        default: ct(d - 12) = uint8_t(v & 0x3F); break;  // CT0-CT3
        }
    };

    if (kind == 0) {
        if (trace) con.print("NOP\n");
        return;
    }
    if (kind == 1 && dname) {  // immediate, sign-extended from bit 7
        if (trace) con.print("MOV %02X,[%s]\n", code & 0xFF, dname);
        store(uint32_t(int32_t(int8_t(code & 0xFF))));
        return;
    }
    const char* sname = dsp_text::D1_SRC[src];
    if (kind == 3 && dname && sname) {  // transfer: the source is read (and advanced) first
        if (trace) con.print("MOV [%s],[%s]\n", sname, dname);
        uint32_t v;
        if (src < 8) v = read_m(src);                // M0-M3, MC0-MC3
        else if (src == 9) v = ALU.high_u();         // ALUL
        else v = uint32_t(ALU.u64() >> 16);          // ALUH: bits 47-16
        store(v);
        return;
    }
    con.print("???\n");  // no meaning: printed whatever VSR holds
}
