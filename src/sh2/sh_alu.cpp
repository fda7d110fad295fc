// SH-2 arithmetic, logic, shift and rotate instructions. Arithmetic is done on
// unsigned or wider types, so no host signed overflow or over-wide shift occurs.
#include <atomic>

#include "sh2/sh_ops.h"

#define N sh.R[op.n]
#define M sh.R[op.m]
#define NEXT sh.PC += 2

namespace {
constexpr uint32_t SR_S = 0x002, SR_Q = 0x100, SR_M = 0x200;
inline int32_t s32(uint32_t v) { return int32_t(v); }
inline int64_t mac64(const SH& sh) { return int64_t((uint64_t(sh.MACH) << 32) | sh.MACL); }
inline void set_mac(SH& sh, uint64_t v) { sh.MACH = uint32_t(v >> 32); sh.MACL = uint32_t(v); }
}  // namespace

// ---- arithmetic -------------------------------------------------------------
SH_HANDLER(op_add) { N += M; NEXT; }                                  // ADD Rm,Rn
SH_HANDLER(op_addi) { N += uint32_t(op.imm); NEXT; }                  // ADD #imm,Rn
SH_HANDLER(op_addc) {                                                 // ADDC Rm,Rn
    uint32_t a = N, sum = a + M, res = sum + sh_t(sh);
    N = res;
    sh_set_t(sh, (a > sum) | (sum > res));
    NEXT;
}
SH_HANDLER(op_addv) {                                                 // ADDV Rm,Rn
    uint32_t a = N, b = M, res = a + b;
    N = res;
    sh_set_t(sh, ((a ^ res) & (b ^ res)) >> 31);
    NEXT;
}
SH_HANDLER(op_sub) { N -= M; NEXT; }                                  // SUB Rm,Rn
SH_HANDLER(op_subc) {                                                 // SUBC Rm,Rn
    uint32_t a = N, d = a - M, res = d - sh_t(sh);
    N = res;
    sh_set_t(sh, (a < d) | (d < res));
    NEXT;
}
SH_HANDLER(op_subv) {                                                 // SUBV Rm,Rn
    uint32_t a = N, b = M, res = a - b;
    N = res;
    sh_set_t(sh, ((a ^ b) & (a ^ res)) >> 31);
    NEXT;
}
SH_HANDLER(op_neg) { N = 0u - M; NEXT; }                              // NEG Rm,Rn
SH_HANDLER(op_negc) {                                                 // NEGC Rm,Rn
    uint32_t t = 0u - M, res = t - sh_t(sh);
    N = res;
    sh_set_t(sh, (0u < t) | (t < res));
    NEXT;
}
SH_HANDLER(op_dt) { N -= 1; sh_set_t(sh, N == 0); NEXT; }            // DT Rn
SH_HANDLER(op_extsb) { N = uint32_t(int8_t(M)); NEXT; }              // EXTS.B
SH_HANDLER(op_extsw) { N = uint32_t(int16_t(M)); NEXT; }             // EXTS.W
SH_HANDLER(op_extub) { N = M & 0xFF; NEXT; }                          // EXTU.B
SH_HANDLER(op_extuw) { N = M & 0xFFFF; NEXT; }                        // EXTU.W

// ---- compare ----------------------------------------------------------------
SH_HANDLER(op_cmpim) { sh_set_t(sh, sh.R[0] == uint32_t(op.imm)); NEXT; }   // CMP/EQ #imm,R0
SH_HANDLER(op_cmpeq) { sh_set_t(sh, N == M); NEXT; }                  // CMP/EQ
SH_HANDLER(op_cmphs) { sh_set_t(sh, N >= M); NEXT; }                  // CMP/HS
SH_HANDLER(op_cmpge) { sh_set_t(sh, s32(N) >= s32(M)); NEXT; }        // CMP/GE
SH_HANDLER(op_cmphi) { sh_set_t(sh, N > M); NEXT; }                   // CMP/HI
SH_HANDLER(op_cmpgt) { sh_set_t(sh, s32(N) > s32(M)); NEXT; }         // CMP/GT
SH_HANDLER(op_cmppz) { sh_set_t(sh, s32(N) >= 0); NEXT; }             // CMP/PZ
SH_HANDLER(op_cmppl) { sh_set_t(sh, s32(N) > 0); NEXT; }              // CMP/PL
SH_HANDLER(op_cmpstr) {                                               // CMP/STR
    uint32_t x = N ^ M;
    sh_set_t(sh, !(x & 0xFF000000u) || !(x & 0x00FF0000u) || !(x & 0x0000FF00u) || !(x & 0xFFu));
    NEXT;
}

// ---- division step ------------------------------------------------------------
SH_HANDLER(op_div0u) { sh.SR &= ~(SR_M | SR_Q | 1u); NEXT; }          // DIV0U
SH_HANDLER(op_div0s) {                                                // DIV0S Rm,Rn
    uint32_t q = N >> 31, m = M >> 31;
    sh.SR = (sh.SR & ~(SR_M | SR_Q | 1u)) | (q << 8) | (m << 9) | (q ^ m);
    NEXT;
}
SH_HANDLER(op_div1) {                                                 // DIV1 Rm,Rn
    uint32_t old_q = (sh.SR >> 8) & 1, mbit = (sh.SR >> 9) & 1;
    uint32_t q = N >> 31;
    uint32_t before = (N << 1) | sh_t(sh);
    N = before;
    uint32_t divisor = M;  // read after the shift: DIV1 Rn,Rn divides by the shifted Rn
    uint32_t after;
    bool carry;
    if (old_q == mbit) {
        after = before - divisor;
        carry = after > before;  // borrow
    } else {
        after = before + divisor;
        carry = after < before;
    }
    N = after;
    // Q = q XOR M XOR carry, as the published step table works out
    q = (q ^ mbit ^ uint32_t(carry)) & 1;
    sh.SR = (sh.SR & ~(SR_Q | 1u)) | (q << 8) | uint32_t(q == mbit);
    NEXT;
}

// ---- multiply ---------------------------------------------------------------------
SH_HANDLER(op_mull) { sh.MACL = N * M; NEXT; }                        // MUL.L
SH_HANDLER(op_mulsw) {                                                // MULS.W
    sh.MACL = uint32_t(int32_t(int16_t(N)) * int32_t(int16_t(M)));
    NEXT;
}
SH_HANDLER(op_muluw) { sh.MACL = uint32_t(uint16_t(N)) * uint32_t(uint16_t(M)); NEXT; }  // MULU.W
SH_HANDLER(op_dmuls) {                                                // DMULS.L: full product
    set_mac(sh, uint64_t(int64_t(s32(N)) * int64_t(s32(M))));
    NEXT;
}
SH_HANDLER(op_dmulu) { set_mac(sh, uint64_t(N) * uint64_t(M)); NEXT; }   // DMULU.L
SH_HANDLER(op_macw) {                                                 // MAC.W @Rm+,@Rn+
    int32_t a = int16_t(sh.rd16(M));
    M += 2;
    int32_t b = int16_t(sh.rd16(N));
    N += 2;
    int64_t prod = int64_t(a) * b;
    if (sh.SR & SR_S) {
        int64_t sum = int64_t(s32(sh.MACL)) + prod;
        if (sum > INT32_MAX) sum = INT32_MAX;
        if (sum < INT32_MIN) sum = INT32_MIN;
        sh.MACL = uint32_t(int32_t(sum));
    } else {
        set_mac(sh, uint64_t(mac64(sh)) + uint64_t(prod));
    }
    NEXT;
}
SH_HANDLER(op_macl) {                                                 // MAC.L @Rm+,@Rn+
    int32_t b = s32(sh.rd32(N));
    N += 4;
    int32_t a = s32(sh.rd32(M));
    M += 4;
    int64_t prod = int64_t(a) * b;
    if (sh.SR & SR_S) {
        // saturation to the 48-bit accumulator
        __int128 sum = __int128(mac64(sh)) + prod;
        const int64_t hi = 0x00007FFFFFFFFFFFLL, lo = -0x0000800000000000LL;
        if (sum > hi) sum = hi;
        if (sum < lo) sum = lo;
        set_mac(sh, uint64_t(int64_t(sum)));
    } else {
        set_mac(sh, uint64_t(mac64(sh)) + uint64_t(prod));
    }
    NEXT;
}

// ---- logic --------------------------------------------------------------------------
SH_HANDLER(op_and) { N &= M; NEXT; }                                  // AND Rm,Rn
SH_HANDLER(op_andi) { sh.R[0] &= uint32_t(op.imm); NEXT; }            // AND #imm,R0
SH_HANDLER(op_or) { N |= M; NEXT; }                                   // OR Rm,Rn
SH_HANDLER(op_ori) { sh.R[0] |= uint32_t(op.imm); NEXT; }             // OR #imm,R0
SH_HANDLER(op_xor) { N ^= M; NEXT; }                                  // XOR Rm,Rn
SH_HANDLER(op_xori) { sh.R[0] ^= uint32_t(op.imm); NEXT; }            // XOR #imm,R0
SH_HANDLER(op_not) { N = ~M; NEXT; }                                  // NOT Rm,Rn
SH_HANDLER(op_tst) { sh_set_t(sh, (N & M) == 0); NEXT; }              // TST Rm,Rn
SH_HANDLER(op_tsti) { sh_set_t(sh, (sh.R[0] & uint32_t(op.imm)) == 0); NEXT; }   // TST #imm,R0
SH_HANDLER(op_tstm) {                                                 // TST.B #imm,@(R0,GBR)
    sh_set_t(sh, (sh.rd8(sh.GBR + sh.R[0]) & uint32_t(op.imm)) == 0);
    NEXT;
}
SH_HANDLER(op_andm) {                                                 // AND.B #imm,@(R0,GBR)
    uint32_t a = sh.GBR + sh.R[0];
    sh.wr8(a, uint8_t(sh.rd8(a) & op.imm));
    NEXT;
}
SH_HANDLER(op_orm) {                                                  // OR.B #imm,@(R0,GBR)
    uint32_t a = sh.GBR + sh.R[0];
    sh.wr8(a, uint8_t(sh.rd8(a) | op.imm));
    NEXT;
}
SH_HANDLER(op_xorm) {                                                 // XOR.B #imm,@(R0,GBR)
    uint32_t a = sh.GBR + sh.R[0];
    sh.wr8(a, uint8_t(sh.rd8(a) ^ op.imm));
    NEXT;
}
SH_HANDLER(op_tas) {                                                  // TAS.B @Rn
    uint32_t a = N;
    uint8_t old;
    if (uint8_t* p = mem.page(a)) {
        // one indivisible read-modify-write, so the two processors cannot both win
        old = std::atomic_ref<uint8_t>(p[a & 0xFFFF]).fetch_or(0x80);
    } else {
        old = mem.read1(sh.CN, a);
        mem.write1(sh.CN, a, uint8_t(old | 0x80));
    }
    sh_set_t(sh, old == 0);
    NEXT;
}

// ---- shifts and rotations -------------------------------------------------------------
SH_HANDLER(op_rotl) { uint32_t v = N; sh_set_t(sh, v >> 31); N = (v << 1) | (v >> 31); NEXT; }
SH_HANDLER(op_rotr) { uint32_t v = N; sh_set_t(sh, v & 1); N = (v >> 1) | (v << 31); NEXT; }
SH_HANDLER(op_rotcl) {
    uint32_t v = N;
    N = (v << 1) | sh_t(sh);
    sh_set_t(sh, v >> 31);
    NEXT;
}
SH_HANDLER(op_rotcr) {
    uint32_t v = N;
    N = (v >> 1) | (sh_t(sh) << 31);
    sh_set_t(sh, v & 1);
    NEXT;
}
SH_HANDLER(op_shal) { sh_set_t(sh, N >> 31); N <<= 1; NEXT; }
SH_HANDLER(op_shll) { sh_set_t(sh, N >> 31); N <<= 1; NEXT; }
SH_HANDLER(op_shar) { sh_set_t(sh, N & 1); N = uint32_t(s32(N) >> 1); NEXT; }
SH_HANDLER(op_shlr) { sh_set_t(sh, N & 1); N >>= 1; NEXT; }
SH_HANDLER(op_shll2) { N <<= 2; NEXT; }
SH_HANDLER(op_shlr2) { N >>= 2; NEXT; }
SH_HANDLER(op_shll8) { N <<= 8; NEXT; }
SH_HANDLER(op_shlr8) { N >>= 8; NEXT; }
SH_HANDLER(op_shll16) { N <<= 16; NEXT; }
SH_HANDLER(op_shlr16) { N >>= 16; NEXT; }
