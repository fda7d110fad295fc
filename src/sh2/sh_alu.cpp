// SH-2 arithmetic, logic, shift and rotate instructions. Arithmetic is done on
// unsigned or wider types, so no host signed overflow or over-wide shift occurs.
#include <algorithm>
#include <atomic>

#include "sh2/sh_ops.h"

namespace {
// Reinterprets a register as signed for the signed compares, the multiplies and SHAR.
inline int32_t s32(uint32_t v) { return int32_t(v); }
// MACH:MACL as one signed 64-bit value, MACH the high half.
inline int64_t mac64(const SH& sh) { return int64_t((uint64_t(sh.MACH) << 32) | sh.MACL); }
// Splits v back into the two halves, so a value formed in 64 bits fills both registers.
inline void set_mac(SH& sh, uint64_t v) { sh.MACH = uint32_t(v >> 32); sh.MACL = uint32_t(v); }
inline uint32_t sr_bit(bool set, uint32_t bit) { return set ? bit : 0u; }

// The signed operand of a MAC at @r, r raised past it.
template <class T>
int64_t mac_operand(SH& sh, uint32_t& r) {
    int64_t v;
    // A word operand is sign-extended before the multiply: 0xFFFE gives -2.
    if constexpr (sizeof(T) == 2) v = int16_t(sh.rd16(r));
    else v = int32_t(sh.rd32(r));
    // r is a reference to the register itself, so it moves by 2 or 4 after the read. MAC.W
    // @R1+,@R1+ therefore reads two successive words.
    r += sizeof(T);
    return v;
}
// The product of a MAC added to MACH:MACL; with S set, `saturated` forms the sum.
template <class Saturated>
void mac_add(SH& sh, int64_t prod, Saturated saturated) {
    // With S set, the sum goes through the caller's saturating form. With S clear, the product is
    // added in 64 bits and wraps modulo 2^64.
    if (sh.SR & sh_sr::S) saturated(prod);
    else set_mac(sh, uint64_t(mac64(sh)) + uint64_t(prod));
}

// The three SR bits the division steps use: DIV0U clears them, DIV0S sets them from the signs, and
// DIV1 rewrites Q and T but keeps M.
constexpr uint32_t DIV_BITS = sh_sr::M | sh_sr::Q | sh_sr::T;
}  // namespace

// ---- arithmetic -------------------------------------------------------------
SH_HANDLER(op_add) { Rn(sh, op) += Rm(sh, op); next(sh); }                 // ADD Rm,Rn
SH_HANDLER(op_addi) { Rn(sh, op) += op.s8(); next(sh); }                   // ADD #imm,Rn
SH_HANDLER(op_addc) {                                                      // ADDC Rm,Rn
    uint32_t& n = Rn(sh, op);
    // Two unsigned adds, each checked for wrap, and at most one of them can carry. For example,
    // 0xFFFFFFFF + 0 + T=1 gives sum 0xFFFFFFFF and res 0, so sum > res sets T.
    uint32_t a = n, sum = a + Rm(sh, op), res = sum + sh_t(sh);
    n = res;
    sh_set_t(sh, (a > sum) | (sum > res));
    next(sh);
}
SH_HANDLER(op_addv) {                                                      // ADDV Rm,Rn
    uint32_t& n = Rn(sh, op);
    uint32_t a = n, b = Rm(sh, op), res = a + b;
    n = res;
    // Signed overflow means the result's sign differs from both operands' signs. For example,
    // 0x7FFFFFFF + 1 gives 0x80000000; both XORs have bit 31 set, so T = 1.
    sh_set_t(sh, ((a ^ res) & (b ^ res)) >> 31);
    next(sh);
}
SH_HANDLER(op_sub) { Rn(sh, op) -= Rm(sh, op); next(sh); }                 // SUB Rm,Rn
SH_HANDLER(op_subc) {                                                      // SUBC Rm,Rn
    uint32_t& n = Rn(sh, op);
    // A borrow from either subtraction sets T. For example, 0 - 0 - T=1 gives d = 0 and res =
    // 0xFFFFFFFF, so d < res and T = 1.
    uint32_t a = n, d = a - Rm(sh, op), res = d - sh_t(sh);
    n = res;
    sh_set_t(sh, (a < d) | (d < res));
    next(sh);
}
SH_HANDLER(op_subv) {                                                      // SUBV Rm,Rn
    uint32_t& n = Rn(sh, op);
    uint32_t a = n, b = Rm(sh, op), res = a - b;
    n = res;
    // Overflow when the operands' signs differ and the result's sign differs from Rn's. For
    // example, 0x80000000 - 1 gives 0x7FFFFFFF and T = 1.
    sh_set_t(sh, ((a ^ b) & (a ^ res)) >> 31);
    next(sh);
}
// Subtracting from 0u avoids signed overflow: 0x80000000 stays 0x80000000.
SH_HANDLER(op_neg) { Rn(sh, op) = 0u - Rm(sh, op); next(sh); }             // NEG Rm,Rn
SH_HANDLER(op_negc) {                                                      // NEGC Rm,Rn
    uint32_t t = 0u - Rm(sh, op), res = t - sh_t(sh);
    Rn(sh, op) = res;
    // 0 - Rm borrows for any non-zero Rm, and taking T off borrows when t < res. For example, Rm =
    // 0 with T = 1 gives t = 0, res = 0xFFFFFFFF and T = 1.
    sh_set_t(sh, (0u < t) | (t < res));
    next(sh);
}
SH_HANDLER(op_dt) {                                                        // DT Rn
    uint32_t& n = Rn(sh, op);
    // Decrementing 0 wraps to 0xFFFFFFFF with T = 0; T is set only when the count reaches 0.
    n -= 1;
    sh_set_t(sh, n == 0);
    next(sh);
}
// The sign extensions copy bit 7 or bit 15 upward (0x80 becomes 0xFFFFFF80); the zero extensions
// mask it away.
SH_HANDLER(op_extsb) { Rn(sh, op) = uint32_t(int8_t(Rm(sh, op))); next(sh); }    // EXTS.B
SH_HANDLER(op_extsw) { Rn(sh, op) = uint32_t(int16_t(Rm(sh, op))); next(sh); }   // EXTS.W
SH_HANDLER(op_extub) { Rn(sh, op) = Rm(sh, op) & 0xFF; next(sh); }              // EXTU.B
SH_HANDLER(op_extuw) { Rn(sh, op) = Rm(sh, op) & 0xFFFF; next(sh); }            // EXTU.W

// ---- compare ----------------------------------------------------------------
SH_HANDLER(op_cmpim) { sh_set_t(sh, sh.R[0] == op.s8()); next(sh); }                // CMP/EQ #imm,R0
SH_HANDLER(op_cmpeq) { sh_set_t(sh, Rn(sh, op) == Rm(sh, op)); next(sh); }          // CMP/EQ
// HS and HI compare unsigned, while GE, GT, PZ and PL compare through s32. So 0xFFFFFFFF is higher
// than 1 for HS but less than 1 for GE.
SH_HANDLER(op_cmphs) { sh_set_t(sh, Rn(sh, op) >= Rm(sh, op)); next(sh); }          // CMP/HS
SH_HANDLER(op_cmpge) { sh_set_t(sh, s32(Rn(sh, op)) >= s32(Rm(sh, op))); next(sh); }  // CMP/GE
SH_HANDLER(op_cmphi) { sh_set_t(sh, Rn(sh, op) > Rm(sh, op)); next(sh); }           // CMP/HI
SH_HANDLER(op_cmpgt) { sh_set_t(sh, s32(Rn(sh, op)) > s32(Rm(sh, op))); next(sh); }   // CMP/GT
SH_HANDLER(op_cmppz) { sh_set_t(sh, s32(Rn(sh, op)) >= 0); next(sh); }              // CMP/PZ
SH_HANDLER(op_cmppl) { sh_set_t(sh, s32(Rn(sh, op)) > 0); next(sh); }               // CMP/PL
SH_HANDLER(op_cmpstr) {                                                             // CMP/STR
    uint32_t x = Rn(sh, op) ^ Rm(sh, op);
    // T is set when any byte lane of Rn equals the same lane of Rm, that is, when a lane of the
    // XOR is zero. For example, 0x12345678 and 0xAB34CDEF share 0x34, so T = 1.
    sh_set_t(sh, !(x & 0xFF000000u) || !(x & 0x00FF0000u) || !(x & 0x0000FF00u) || !(x & 0xFFu));
    next(sh);
}

// ---- division step ------------------------------------------------------------
SH_HANDLER(op_div0u) { sh.SR &= ~DIV_BITS; next(sh); }                     // DIV0U
SH_HANDLER(op_div0s) {                                                     // DIV0S Rm,Rn
    const bool q = Rn(sh, op) >> 31, m = Rm(sh, op) >> 31;
    // Q takes Rn's sign bit, M takes Rm's, and T is set when the two signs differ; these seed the
    // DIV1 steps that follow.
    sh.SR = (sh.SR & ~DIV_BITS) | sr_bit(q, sh_sr::Q) | sr_bit(m, sh_sr::M) | sr_bit(q != m, sh_sr::T);
    next(sh);
}
SH_HANDLER(op_div1) {                                                      // DIV1 Rm,Rn
    uint32_t& n = Rn(sh, op);
    const uint32_t old_q = (sh.SR & sh_sr::Q) != 0, mbit = (sh.SR & sh_sr::M) != 0;
    // q is the bit shifted out of the top of Rn, and the old T is shifted in at the bottom.
    uint32_t q = n >> 31;
    const uint32_t before = (n << 1) | sh_t(sh);
    n = before;
    const uint32_t divisor = Rm(sh, op);  // read after the shift: DIV1 Rn,Rn divides by the shifted Rn
    uint32_t after;
    bool carry;
    // When the old Q equals M the divisor is subtracted, otherwise it is added. carry records that
    // step's unsigned borrow or carry.
    if (old_q == mbit) {
        after = before - divisor;
        carry = after > before;  // borrow
    } else {
        after = before + divisor;
        carry = after < before;
    }
    n = after;
    // Q = q XOR M XOR carry, as the published step table works out
    q = (q ^ mbit ^ uint32_t(carry)) & 1;
    sh.SR = (sh.SR & ~(sh_sr::Q | sh_sr::T)) | sr_bit(q, sh_sr::Q) | sr_bit(q == mbit, sh_sr::T);
    next(sh);
}

// ---- multiply ---------------------------------------------------------------------
SH_HANDLER(op_mull) { sh.MACL = Rn(sh, op) * Rm(sh, op); next(sh); }                    // MUL.L
SH_HANDLER(op_mulsw) {                                                                  // MULS.W
    // Only the low 16 bits of each register are used, sign-extended; the product fits in int32 and
    // goes to MACL alone, leaving MACH as it was. For example, 0xFFFF times 2 gives 0xFFFFFFFE.
    sh.MACL = uint32_t(int32_t(int16_t(Rn(sh, op))) * int32_t(int16_t(Rm(sh, op))));
    next(sh);
}
SH_HANDLER(op_muluw) {                                                                  // MULU.W
    // Unsigned halves cannot overflow 32 bits: 0xFFFF * 0xFFFF = 0xFFFE0001.
    sh.MACL = uint32_t(uint16_t(Rn(sh, op))) * uint32_t(uint16_t(Rm(sh, op)));
    next(sh);
}
SH_HANDLER(op_dmuls) {                                                                  // DMULS.L: full product
    // Both operands are widened to 64 bits before the multiply, so the full signed product fills
    // MACH:MACL: -1 * 1 gives MACH = MACL = 0xFFFFFFFF.
    set_mac(sh, uint64_t(int64_t(s32(Rn(sh, op))) * int64_t(s32(Rm(sh, op)))));
    next(sh);
}
SH_HANDLER(op_dmulu) { set_mac(sh, uint64_t(Rn(sh, op)) * uint64_t(Rm(sh, op))); next(sh); }  // DMULU.L
SH_HANDLER(op_macw) {                                                      // MAC.W @Rm+,@Rn+: Rm read first
    // Rm's operand is read and Rm raised before Rn's, so when m equals n the two reads are
    // successive words.
    const int64_t a = mac_operand<int16_t>(sh, Rm(sh, op));
    const int64_t prod = a * mac_operand<int16_t>(sh, Rn(sh, op));
    mac_add(sh, prod, [&](int64_t p) {  // S: MACL alone, saturated to 32 bits
        // MACH is not written on this path. For example, MACL = 0x7FFFFFFF plus a product of 1
        // stays 0x7FFFFFFF.
        sh.MACL = uint32_t(int32_t(std::clamp<int64_t>(int64_t(s32(sh.MACL)) + p, INT32_MIN, INT32_MAX)));
    });
    next(sh);
}
SH_HANDLER(op_macl) {                                                      // MAC.L @Rm+,@Rn+: Rn read first
    const int64_t b = mac_operand<int32_t>(sh, Rn(sh, op));
    const int64_t prod = mac_operand<int32_t>(sh, Rm(sh, op)) * b;
    mac_add(sh, prod, [&](int64_t p) {  // S: saturated to the 48-bit accumulator
        // The sum is formed in 128 bits so it cannot wrap, then clamped to 0xFFFF800000000000
        // through 0x00007FFFFFFFFFFF. For example, an accumulator at the top plus 1 stays at the
        // top.
        const __int128 hi = 0x00007FFFFFFFFFFFLL, lo = -0x0000800000000000LL;
        set_mac(sh, uint64_t(int64_t(std::clamp(__int128(mac64(sh)) + p, lo, hi))));
    });
    next(sh);
}

// ---- logic --------------------------------------------------------------------------
SH_HANDLER(op_and) { Rn(sh, op) &= Rm(sh, op); next(sh); }                             // AND Rm,Rn
SH_HANDLER(op_andi) { sh.R[0] &= op.u8(); next(sh); }                                  // AND #imm,R0
SH_HANDLER(op_or) { Rn(sh, op) |= Rm(sh, op); next(sh); }                              // OR Rm,Rn
SH_HANDLER(op_ori) { sh.R[0] |= op.u8(); next(sh); }                                   // OR #imm,R0
SH_HANDLER(op_xor) { Rn(sh, op) ^= Rm(sh, op); next(sh); }                             // XOR Rm,Rn
SH_HANDLER(op_xori) { sh.R[0] ^= op.u8(); next(sh); }                                  // XOR #imm,R0
SH_HANDLER(op_not) { Rn(sh, op) = ~Rm(sh, op); next(sh); }                             // NOT Rm,Rn
SH_HANDLER(op_tst) { sh_set_t(sh, (Rn(sh, op) & Rm(sh, op)) == 0); next(sh); }         // TST Rm,Rn
SH_HANDLER(op_tsti) { sh_set_t(sh, (sh.R[0] & op.u8()) == 0); next(sh); }              // TST #imm,R0
SH_HANDLER(op_tstm) {                                                      // TST.B #imm,@(R0,GBR)
    // The byte at GBR+R0 is only read. T is set when none of the immediate's bits are set in it.
    sh_set_t(sh, (sh.rd8(sh.GBR + sh.R[0]) & op.u8()) == 0);
    next(sh);
}
SH_HANDLER(op_andm) {                                                      // AND.B #imm,@(R0,GBR)
    uint32_t a = sh.GBR + sh.R[0];
    // Two separate bus accesses, a read then a write, unlike the single atomic update of TAS.B.
    sh.wr8(a, uint8_t(sh.rd8(a) & op.u8()));
    next(sh);
}
SH_HANDLER(op_orm) {                                                       // OR.B #imm,@(R0,GBR)
    uint32_t a = sh.GBR + sh.R[0];
    sh.wr8(a, uint8_t(sh.rd8(a) | op.u8()));
    next(sh);
}
SH_HANDLER(op_xorm) {                                                      // XOR.B #imm,@(R0,GBR)
    uint32_t a = sh.GBR + sh.R[0];
    sh.wr8(a, uint8_t(sh.rd8(a) ^ op.u8()));
    next(sh);
}
SH_HANDLER(op_tas) {                                                       // TAS.B @Rn
    uint32_t a = Rn(sh, op);
    uint8_t old;
    // A mapped byte is updated with one atomic fetch_or. An address outside the pages takes a
    // separate read and write through the bus.
    if (uint8_t* p = mem.page(a)) {
        // one indivisible read-modify-write, so the two processors cannot both win
        old = std::atomic_ref<uint8_t>(p[a & 0xFFFF]).fetch_or(0x80);
    } else {
        old = mem.read1(sh.CN, a);
        mem.write1(sh.CN, a, uint8_t(old | 0x80));
    }
    // T is set when the byte was 0 before the update; bit 7 is set either way.
    sh_set_t(sh, old == 0);
    next(sh);
}

// ---- shifts and rotations -------------------------------------------------------------
SH_HANDLER(op_rotl) {
    uint32_t& n = Rn(sh, op);
    // Bit 31 goes both to T and to bit 0: 0x80000001 becomes 0x00000003 with T = 1.
    sh_set_t(sh, n >> 31);
    n = (n << 1) | (n >> 31);
    next(sh);
}
SH_HANDLER(op_rotr) {
    uint32_t& n = Rn(sh, op);
    // Bit 0 goes both to T and to bit 31.
    sh_set_t(sh, n & 1);
    n = (n >> 1) | (n << 31);
    next(sh);
}
SH_HANDLER(op_rotcl) {
    uint32_t& n = Rn(sh, op);
    // Rotates through T: the old T enters bit 0 and the old bit 31 becomes T. The old value is
    // kept in v because n is rewritten first.
    const uint32_t v = n;
    n = (v << 1) | sh_t(sh);
    sh_set_t(sh, v >> 31);
    next(sh);
}
SH_HANDLER(op_rotcr) {
    uint32_t& n = Rn(sh, op);
    // The old T enters bit 31 and the old bit 0 becomes T, again read from the copy v.
    const uint32_t v = n;
    n = (v >> 1) | (sh_t(sh) << 31);
    sh_set_t(sh, v & 1);
    next(sh);
}
SH_HANDLER(op_shll) { uint32_t& n = Rn(sh, op); sh_set_t(sh, n >> 31); n <<= 1; next(sh); }
// The shift through s32 keeps the sign: 0x80000001 becomes 0xC0000000 with T = 1.
SH_HANDLER(op_shar) { uint32_t& n = Rn(sh, op); sh_set_t(sh, n & 1); n = uint32_t(s32(n) >> 1); next(sh); }
SH_HANDLER(op_shlr) { uint32_t& n = Rn(sh, op); sh_set_t(sh, n & 1); n >>= 1; next(sh); }
// The multi-bit shifts leave T as it was, and the bits shifted out are lost.
SH_HANDLER(op_shll2) { Rn(sh, op) <<= 2; next(sh); }
SH_HANDLER(op_shlr2) { Rn(sh, op) >>= 2; next(sh); }
SH_HANDLER(op_shll8) { Rn(sh, op) <<= 8; next(sh); }
SH_HANDLER(op_shlr8) { Rn(sh, op) >>= 8; next(sh); }
SH_HANDLER(op_shll16) { Rn(sh, op) <<= 16; next(sh); }
SH_HANDLER(op_shlr16) { Rn(sh, op) >>= 16; next(sh); }
