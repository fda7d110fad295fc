// MOVEM: a register list to or from consecutive words or longs. Mask bit k names D0-D7,
// A0-A7 (k = 0-15); for -(An) the mask is reversed.
#include "m68k/mc68k_core.h"
#include "m68k/mc68k_decode.h"

namespace mc68k {
namespace {

template <Transfer T> struct Movem {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        const unsigned r = lo_reg(op);
        const uint32_t mask = rd16(c.PC + 2);
        unsigned ext = 4;
        if constexpr (M == Ea::PreDec) {  // registers to memory, downwards
            uint32_t a = c.A[r];
            for (unsigned k = 0; k < 16; ++k) {
                if (!(mask & (1u << k))) continue;
                a -= bytes(S);
                wr<S>(a, reg_by_number(c, 15 - k));  // every register as it was: An is changed last
            }
            c.A[r] = a;
        } else {
            uint32_t a = M == Ea::PostInc ? c.A[r] : ea_address<M, S>(c, r, ext);
            for (unsigned k = 0; k < 16; ++k) {
                if (!(mask & (1u << k))) continue;
                if constexpr (T == Transfer::ToMemory) wr<S>(a, reg_by_number(c, k));
                else reg_by_number(c, k) = sext(S, rd<S>(a));
                a += bytes(S);
            }
            if constexpr (M == Ea::PostInc) c.A[r] = a;
        }
        c.PC += ext;
    }
};

constexpr EaSet TO_MEMORY = bit(Ea::Ind) | bit(Ea::PreDec) | bit(Ea::Disp) | bit(Ea::Index) | bit(Ea::AbsW) |
                            bit(Ea::AbsL);
constexpr EaSet TO_REGISTERS = CONTROL | bit(Ea::PostInc);

constexpr Form FORMS[] = {
//   encoding                    mnemonic  size flags   modes         operands                  handler
    {enc("0100 1000 1smm mmmm"), "MOVEM", WL6, SUFFIX, TO_MEMORY,    0, {Arg::RegList, Arg::Ea}, by_size_ea<Movem<Transfer::ToMemory>>},
    {enc("0100 1100 1smm mmmm"), "MOVEM", WL6, SUFFIX, TO_REGISTERS, 0, {Arg::Ea, Arg::RegList}, by_size_ea<Movem<Transfer::ToRegisters>>},
};
constexpr auto BOOK = make_book<FORMS>();

}  // namespace

constinit const Family movem_family{FORMS, std::size(FORMS), BOOK};

}  // namespace mc68k
