// Trace texts of the SCU DSP's instructions: operand, destination and condition names.
#pragma once

namespace dsp_text {

// ALU field (bits 29-26).
constexpr const char* ALU[16] = {
    "NOP ", "AND ", "OR  ", "XOR ", "ADD ", "SUB ", "??? ", "AD2 ",
    "SR  ", "RR  ", "SL  ", "RL  ", "??? ", "??? ", "??? ", "RL8 ",
};

// Every text of the X and Y buses is 12 characters.
constexpr unsigned BUS_TEXT = 12;

constexpr const char* BUS_NOP = "NOP         ";
constexpr const char* X_MUL_P = "MOV MUL,P   ";
constexpr const char* Y_CLR_A = "CLR A       ";
constexpr const char* Y_ALU_A = "MOV ALU,A   ";
constexpr const char* BUS_BAD = "??????????? ";

// D1 bus destinations (bits 11-8) and transfer sources (bits 3-0); null: no meaning.
constexpr const char* D1_DEST[16] = {
    "MC0", "MC1", "MC2", "MC3", "RX", "P", "RA", "WA",
    nullptr, nullptr, "LOP", "TOP", "CT0", "CT1", "CT2", "CT3",
};
constexpr const char* D1_SRC[16] = {
    "M0", "M1", "M2", "M3", "MC0", "MC1", "MC2", "MC3",
    nullptr, "ALUL", "ALUH", nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The X and Y bus moves from data RAM into one register, by operand s (0-3 M0-M3, 4-7
// MC0-MC3, named as the D1 bus names its sources): "MOV [operand],register", padded.
struct BUS_MOVES {
    char text[8][BUS_TEXT + 1];
    constexpr const char* operator[](unsigned s) const { return text[s]; }
};
constexpr BUS_MOVES moves_into(char reg) {
    BUS_MOVES m{};
    for (unsigned s = 0; s < 8; ++s) {
        char* t = m.text[s];
        unsigned n = 0;
        for (const char* p = "MOV ["; *p; ++p) t[n++] = *p;
        for (const char* p = D1_SRC[s]; *p; ++p) t[n++] = *p;
        t[n++] = ']';
        t[n++] = ',';
        t[n++] = reg;
        while (n < BUS_TEXT) t[n++] = ' ';
    }
    return m;
}
inline constexpr BUS_MOVES X_TO_P = moves_into('P');
inline constexpr BUS_MOVES X_TO_X = moves_into('X');
inline constexpr BUS_MOVES Y_TO_A = moves_into('A');
inline constexpr BUS_MOVES Y_TO_Y = moves_into('Y');

// MVI destinations (bits 29-26).
constexpr const char* MVI_DEST[16] = {
    "MC0", "MC1", "MC2", "MC3", "RX", "P", "RA", "WA",
    nullptr, nullptr, "LOP", nullptr, "PC", nullptr, nullptr, nullptr,
};

// Conditions by their 6-bit code: bit 5 = the flags must be set, bits 3-0 the flags
// (0x01 Z, 0x02 S, 0x04 C, 0x08 T).
struct Condition {
    unsigned code;
    const char* name;
};
constexpr Condition CONDITIONS[] = {
    {0x01, "NZ"}, {0x02, "NS"}, {0x03, "NZS"}, {0x04, "NC"}, {0x08, "NT"},
    {0x21, "Z"},  {0x22, "S"},  {0x23, "ZS"},  {0x24, "C"},  {0x28, "T"},
};

inline const char* condition_name(unsigned c) {
    for (const auto& k : CONDITIONS)
        if (k.code == c) return k.name;
    return nullptr;
}

}  // namespace dsp_text
