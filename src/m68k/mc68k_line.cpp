// The pieces of a line that do not depend on the reader: the opcode-word column and
// MOVEM's register pieces.
#include "m68k/mc68k_line.h"

namespace mc68k {

namespace {

// By the number of words, each 25 characters wide.
constexpr const char* COLUMNS[5] = {
    "%04X                     ",
    "%04X %04X                ",
    "%04X %04X %04X           ",
    "%04X %04X %04X %04X      ",
    "%04X %04X %04X %04X %04X ",
};

// By mask bit: in every mode but -(An) bit 0 is D0 and bit 15 A7; -(An) reverses the
// mask. The piece of bit 0, printed last, has no slash.
constexpr const char* PIECES[2][16] = {
    {"D0", "D1/", "D2/", "D3/", "D4/", "D5/", "D6/", "D7/", "A0/", "A1/", "A2/", "A3/", "A4/", "A5/", "A6/", "A7/"},
    {"A7", "A6/", "A5/", "A4/", "A3/", "A2/", "A1/", "A0/", "D7/", "D6/", "D5/", "D4/", "D3/", "D2/", "D1/", "D0/"},
};

}  // namespace

void print_words(const uint32_t* w, unsigned count) {
    const char* f = COLUMNS[count - 1];
    switch (count) {
    case 1: con.print(f, w[0]); break;
    case 2: con.print(f, w[0], w[1]); break;
    case 3: con.print(f, w[0], w[1], w[2]); break;
    case 4: con.print(f, w[0], w[1], w[2], w[3]); break;
    default: con.print(f, w[0], w[1], w[2], w[3], w[4]); break;
    }
}

void print_register_list(uint32_t mask, Ea m) {
    for (int b = 15; b >= 0; --b)
        if (mask >> b & 1) con.print("%s", PIECES[m == Ea::PreDec][b]);
}

bool is_movem(const Form& f) {
    for (Arg a : f.args)
        if (a == Arg::RegList) return true;
    return false;
}

}  // namespace mc68k
