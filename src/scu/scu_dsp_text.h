// Trace texts of the SCU DSP's instructions: operand, destination and condition names.
#pragma once

namespace dsp_text {

// ALU field (bits 29-26).
constexpr const char* ALU[16] = {
    "NOP ", "AND ", "OR  ", "XOR ", "ADD ", "SUB ", "??? ", "AD2 ",
    "SR  ", "RR  ", "SL  ", "RL  ", "??? ", "??? ", "??? ", "RL8 ",
};

// X and Y bus moves by operand s (0-3 M0-M3, 4-7 MC0-MC3); every text is 12 characters.
constexpr const char* X_TO_P[8] = {
    "MOV [M0],P  ", "MOV [M1],P  ", "MOV [M2],P  ", "MOV [M3],P  ",
    "MOV [MC0],P ", "MOV [MC1],P ", "MOV [MC2],P ", "MOV [MC3],P ",
};
constexpr const char* X_TO_X[8] = {
    "MOV [M0],X  ", "MOV [M1],X  ", "MOV [M2],X  ", "MOV [M3],X  ",
    "MOV [MC0],X ", "MOV [MC1],X ", "MOV [MC2],X ", "MOV [MC3],X ",
};
constexpr const char* Y_TO_A[8] = {
    "MOV [M0],A  ", "MOV [M1],A  ", "MOV [M2],A  ", "MOV [M3],A  ",
    "MOV [MC0],A ", "MOV [MC1],A ", "MOV [MC2],A ", "MOV [MC3],A ",
};
constexpr const char* Y_TO_Y[8] = {
    "MOV [M0],Y  ", "MOV [M1],Y  ", "MOV [M2],Y  ", "MOV [M3],Y  ",
    "MOV [MC0],Y ", "MOV [MC1],Y ", "MOV [MC2],Y ", "MOV [MC3],Y ",
};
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
