// The division unit and the DMA controller, driven through their registers.
#include "sh2_fixture.h"

#include <functional>
#include <future>
#include <memory>

namespace {

using DivuTest = Sh2Fixture;

struct DivCase {
    const char* name;
    bool wide;  // DVDNTL (64 / 32) or DVDNT (32 / 32)
    uint32_t dvsr, high, dividend;
    uint32_t quotient, remainder, dvcr;
};

const DivCase kDiv[] = {
    {"32: -7 / 2", false, 2, 0, 0xFFFFFFF9, 0xFFFFFFFD, 0xFFFFFFFF, 0},
    {"32: 100 / -7", false, 0xFFFFFFF9, 0, 100, 0xFFFFFFF2, 2, 0},
    {"32: min / -1 saturates", false, 0xFFFFFFFF, 0, 0x80000000, 0x7FFFFFFF, 0, 1},
    {"32: by zero", false, 0, 0, 1234, 0x07FFFFFF, 0x07FFFFFF, 0},
    {"64: 2^32 / 4", true, 4, 1, 0, 0x40000000, 0, 0},
    {"64: 100 / 7", true, 7, 0, 100, 14, 2, 0},
    {"64: negative", true, 3, 0xFFFFFFFF, 0xFFFFFFF0, 0xFFFFFFFB, 0xFFFFFFFF, 0},
    {"64: quotient too large", true, 2, 0x10, 0, 0x7FFFFFFF, 0, 1},
    {"64: quotient too small", true, 2, 0xFFFFFFF0, 0, 0x80000000, 0, 1},
    {"64: min / -1 saturates", true, 0xFFFFFFFF, 0x80000000, 0, 0x7FFFFFFF, 0, 1},
    {"64: by zero", true, 0, 5, 5, 0x07FFFFFF, 0x07FFFFFF, 0},
};

TEST_F(DivuTest, DividesOnTheDividendWrite) {
    for (const DivCase& c : kDiv) {
        SCOPED_TRACE(c.name);
        mem.write4ba(1, 0xFFFFFF08, 0);  // DVCR
        mem.write4ba(1, 0xFFFFFF00, c.dvsr);
        con.capture_begin();
        if (c.wide) {
            mem.write4ba(1, 0xFFFFFF10, c.high);
            mem.write4ba(1, 0xFFFFFF14, c.dividend);
        } else {
            mem.write4ba(1, 0xFFFFFF04, c.dividend);
        }
        EXPECT_EQ(con.capture_end(), "");  // the divider prints nothing
        EXPECT_EQ(mem.read4ba(1, 0xFFFFFF04), c.quotient);
        EXPECT_EQ(mem.read4ba(1, 0xFFFFFF14), c.quotient);
        EXPECT_EQ(mem.read4ba(1, 0xFFFFFF10), c.remainder);
        EXPECT_EQ(mem.read4ba(1, 0xFFFFFF08), c.dvcr);
        EXPECT_EQ(sh.ISR1.load(), 0u);  // no request from the divider
    }
    EXPECT_EQ(sh.TLI, int64_t(5) << 32 | 5);
}

// ---- DMA ------------------------------------------------------------------------

class DmacTest : public Sh2Fixture {
protected:
    static constexpr uint32_t SRC = DATA, DST = DATA + 0x1000;
    void fresh_machine() override {
        Sh2Fixture::fresh_machine();
        for (uint32_t i = 0; i < 0x100; ++i) mem.write1(1, SRC + i, uint8_t(i + 1));
    }
    static void channel(int ch, uint32_t sar, uint32_t dar, uint32_t tcr, uint32_t chcr) {
        uint32_t base = ch ? 0xFFFFFF90 : 0xFFFFFF80;
        mem.write4ba(1, base, sar);
        mem.write4ba(1, base + 4, dar);
        mem.write4ba(1, base + 8, tcr);
        mem.write4ba(1, base + 12, chcr);
    }
    static uint8_t byte(uint32_t a) { return mem.read1(1, a); }
};

constexpr uint32_t EN = 1, IE = 4, SRC_INC = 1 << 12, SRC_DEC = 2 << 12, DST_INC = 1 << 14,
                   DST_DEC = 2 << 14, WORD = 1 << 10, LONG = 2 << 10, BLOCK = 3 << 10;

TEST_F(DmacTest, ByteUnitsWithIncrementingAddresses) {
    for (bool request : {false, true}) {
        fresh_machine();
        mem.write4ba(1, 0xFFFFFFB0, 1);
        channel(0, SRC, DST, 4, EN | SRC_INC | DST_INC | (request ? IE : 0));
        EXPECT_EQ(byte(DST), 1);
        EXPECT_EQ(byte(DST + 3), 4);
        EXPECT_EQ(byte(DST + 4), 0);
        EXPECT_EQ(sh.DMAC_SAR0, SRC + 4);
        EXPECT_EQ(sh.DMAC_DAR0, DST + 4);
        EXPECT_EQ(sh.DMAC_TCR0, 0u);
        EXPECT_NE(sh.DMAC_CHCR0 & 2, 0u);
        EXPECT_EQ(sh.DMAC_DMAOR, 0u);
        EXPECT_EQ(sh.ISR1.load(), request ? 0x00020000u : 0u);
    }
}

TEST_F(DmacTest, FixedAddressesMoveOneUnit) {
    mem.write4ba(1, 0xFFFFFFB0, 1);
    channel(0, SRC + 2, DST, 4, EN);
    EXPECT_EQ(byte(DST), 3);
    EXPECT_EQ(byte(DST + 1), 0);
    EXPECT_EQ(sh.DMAC_TCR0, 4u);
    mem.write4ba(1, 0xFFFFFFB0, 1);
    channel(0, SRC + 5, DST, 0, EN);
    EXPECT_EQ(byte(DST), 6);
    EXPECT_EQ(sh.DMAC_TCR0, 0x01000000u);
}

TEST_F(DmacTest, UnitSizesAndModes) {
    struct Case { const char* name; uint32_t chcr, sar, dar, tcr; uint32_t sar_out, dar_out; } cases[] = {
        {"words up", WORD | SRC_INC | DST_INC, SRC, DST, 3, SRC + 6, DST + 6},
        {"longs source down", LONG | SRC_DEC | DST_INC, SRC + 8, DST, 3, SRC - 4, DST + 12},
        {"longs destination down", LONG | SRC_INC | DST_DEC, SRC, DST + 8, 3, SRC + 12, DST - 4},
        {"16 bytes, source mode 2 still up", BLOCK | SRC_DEC | DST_INC, SRC, DST, 2, SRC + 32, DST + 32},
        {"16 bytes, fixed destination", BLOCK | SRC_INC, SRC, DST, 2, SRC + 32, DST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_machine();
        mem.write4ba(1, 0xFFFFFFB0, 1);
        channel(0, c.sar, c.dar, c.tcr, EN | c.chcr);
        EXPECT_EQ(sh.DMAC_SAR0, c.sar_out);
        EXPECT_EQ(sh.DMAC_DAR0, c.dar_out);
        EXPECT_EQ(sh.DMAC_TCR0, 0u);
    }
    // the last case rewrote the same 16 bytes with the second block
    EXPECT_EQ(byte(DST), 17);
    EXPECT_EQ(byte(DST + 15), 32);
    fresh_machine();
    mem.write4ba(1, 0xFFFFFFB0, 1);
    channel(0, SRC + 8, DST, 3, EN | LONG | SRC_DEC | DST_INC);
    EXPECT_EQ(mem.read4ba(1, DST), 0x090A0B0Cu);
    EXPECT_EQ(mem.read4ba(1, DST + 8), 0x01020304u);
}

TEST_F(DmacTest, StartConditions) {
    // end flag set, error bits in the operation register, channel disabled: nothing moves
    mem.write4ba(1, 0xFFFFFFB0, 1);
    channel(0, SRC, DST, 1, EN | 2 | SRC_INC | DST_INC);
    EXPECT_EQ(byte(DST), 0);
    mem.write4ba(1, 0xFFFFFF8C, EN | SRC_INC | DST_INC);  // end flag cleared: it runs now
    EXPECT_EQ(byte(DST), 1);
    for (uint32_t dmaor : {3u, 5u}) {
        channel(0, SRC, DST + 0x10, 1, EN | SRC_INC | DST_INC);
        mem.write4ba(1, 0xFFFFFFB0, dmaor);
        EXPECT_EQ(byte(DST + 0x10), 0);
    }
    channel(0, SRC, DST + 0x20, 1, SRC_INC | DST_INC);  // channel enable clear
    mem.write4ba(1, 0xFFFFFFB0, 1);
    mem.write4ba(1, 0xFFFFFF8C, SRC_INC | DST_INC);
    EXPECT_EQ(byte(DST + 0x20), 0);
    EXPECT_EQ(sh.DMAC_DMAOR, 1u);
}

TEST_F(DmacTest, OneEnableRunsBothChannelsInOrder) {
    channel(0, SRC, DST, 2, EN | IE | SRC_INC | DST_INC);
    channel(1, SRC + 0x10, DST, 1, EN | IE | SRC_INC | DST_INC);
    con.capture_begin();
    mem.write4ba(1, 0xFFFFFFB0, 1);
    con.capture_end();
    EXPECT_EQ(byte(DST), 0x11);  // channel 1 ran second
    EXPECT_EQ(byte(DST + 1), 2);
    EXPECT_EQ(sh.DMAC_DMAOR, 0u);
    EXPECT_EQ(sh.ISR1.load(), 0x00060000u);
}

TEST_F(DmacTest, ChannelOneWordCopyPrintsItsLineWhateverTheTraceBit) {
    sh.VSR.store(0x0210);
    sh.PC = 0x06000456;
    mem.write4ba(1, 0xFFFFFFB0, 1);
    channel(0, SRC, DST, 2, EN | WORD | SRC_INC | DST_INC);
    con.capture_begin();
    mem.write4ba(1, 0xFFFFFFB0, 1);
    channel(1, SRC, DST, 2, EN | WORD | SRC_INC | DST_INC);
    EXPECT_EQ(con.capture_end(), "DMAC1 06010000 -(00000002)-> 06011000 PC=06000456 CHCR1=00005403\n");
}

TEST_F(DmacTest, TransferThatWritesItsOwnControlDoesNotRestartItself) {
    // Two longs that land in DMAC_CHCR0: enabled, end flag clear, so a start check
    // made by the store would run the channel again.
    mem.write4ba(1, SRC, EN | LONG | SRC_INC);
    mem.write4ba(1, SRC + 4, EN | LONG | SRC_INC);
    mem.write4ba(1, 0xFFFFFFB0, 1);
    channel(0, SRC, 0xFFFFFF8C, 2, EN | LONG | SRC_INC);  // destination fixed on CHCR0
    EXPECT_EQ(sh.DMAC_CHCR0, EN | LONG | SRC_INC);  // the store happened
    EXPECT_EQ(sh.DMAC_SAR0, SRC + 8);
    EXPECT_EQ(sh.DMAC_TCR0, 0u);
}

// A count of 0 asks for 2^24 units. Made on the test's own thread, the transfer gives
// way after 0x1000 units when the machine goes down, or its processor or the monitor is
// told to stop; the stop of another thread does not cut a transfer short.
struct GiveWayCase {
    const char* name;
    void (*signal)();
    uint32_t tcr;    // the count written
    uint32_t units;  // the units moved
};
const GiveWayCase kGiveWays[] = {
    {"its processor told to stop", [] { thread_request_stop(ROLE_SH2A); }, 0, 0x1000},
    {"the monitor told to stop", [] { thread_request_stop(ROLE_MON); }, 0, 0x1000},
    {"the machine going down", [] { thread_request_shutdown(); }, 0, 0x1000},
    {"the other processor told to stop", [] { thread_request_stop(ROLE_SH2B); }, 0x2001, 0x2001},
    {"the DSP told to stop", [] { thread_request_stop(ROLE_DSP1); }, 0x2001, 0x2001},
};

TEST_F(DmacTest, LongTransferGivesWayWhenTheProgramShutsDown) {
    constexpr uint32_t TO = DATA + 0x8000;  // past every source byte the rows read
    for (const GiveWayCase& c : kGiveWays) {
        SCOPED_TRACE(c.name);
        fresh_machine();
        mem.write1(1, SRC + c.units - 1, 0x77);
        c.signal();
        mem.write4ba(1, 0xFFFFFFB0, 1);
        channel(0, SRC, TO, c.tcr, EN | SRC_INC);  // bytes onto one fixed byte
        thread_reset_stops();
        EXPECT_EQ(sh.DMAC_TCR0, (c.tcr ? c.tcr : 0x01000000u) - c.units);
        EXPECT_EQ(sh.DMAC_SAR0, SRC + c.units);
        EXPECT_EQ(byte(TO), 0x77);  // the last unit moved
        EXPECT_NE(sh.DMAC_CHCR0 & 2, 0u);
    }
}

TEST_F(DmacTest, InterruptFromTheEndOfATransferIsAccepted) {
    put32(VEC + 0x45 * 4, 0x06020000);
    mem.write4ba(1, 0xFFFFFFA0, 0x4500);
    mem.write2ba(1, 0xFFFFFEE2, 0x0800);  // ti2 = 8
    mem.write4ba(1, 0xFFFFFFB0, 1);
    // the program starts the transfer in a delay slot: no request is taken before the jump
    sh.R[1] = 0xFFFFFF8C;
    sh.R[2] = EN | IE | SRC_INC | DST_INC;
    mem.write4ba(1, 0xFFFFFF80, SRC);
    mem.write4ba(1, 0xFFFFFF84, DST);
    mem.write4ba(1, 0xFFFFFF88, 1);
    code({0xA010, 0x2122});  // BRA; MOV.L R2,@R1 (slot)
    sh.step();
    EXPECT_EQ(sh.PC, BASE + 0x24);
    EXPECT_EQ(sh.ISR1.load(), 0x00020000u);
    sh.step();
    EXPECT_EQ(sh.PC, 0x06020000u);
    EXPECT_EQ(get32(STACK - 8), BASE + 0x24);
    EXPECT_EQ((sh.SR >> 4) & 15, 8u);
}

TEST_F(DmacTest, TransferThatSetsBackItsOwnSourceRunsDownItsCount) {
    // Longs onto DMAC_SAR0 from two longs that both hold SRC: every unit sets the
    // source back to SRC, and it then moves on to SRC + 4.
    sh.VSR.store(0);  // no trace line per unit
    mem.write4ba(1, SRC, SRC);
    mem.write4ba(1, SRC + 4, SRC);
    mem.write4ba(1, 0xFFFFFFB0, 1);
    con.capture_begin();
    channel(0, SRC, 0xFFFFFF80, 0x3000, EN | LONG | SRC_INC);  // destination fixed on SAR0
    EXPECT_EQ(con.capture_end(), "");
    EXPECT_EQ(sh.DMAC_SAR0, SRC + 4);
    EXPECT_EQ(sh.DMAC_TCR0, 0u);
    EXPECT_NE(sh.DMAC_CHCR0 & 2, 0u);
    EXPECT_EQ(sh.DMAC_DMAOR, 0u);
}

// Transfers that rewrite their own count never run down by it. Each case starts one,
// from a thread of its own so that the test ends even if the transfer does not.
struct RewriteCase {
    const char* name;
    uint32_t sar, dar, chcr;
    void (*memory)();   // what the source holds
    bool stop;          // the program shuts down meanwhile
    uint32_t sar_out;   // 0: not looked at
    uint32_t tcr_out;   // 0: not looked at
};

// 16-byte units onto SAR0, DAR0, TCR0 and CHCR0: every unit puts back the source, the
// destination and a count of 5, which it then lowers to 4.
constexpr uint32_t LOOP_AT = 0x06020100, ZEROS = 0x06030000;
void block_that_repeats() {
    mem.write4ba(1, LOOP_AT, LOOP_AT - 16);  // SAR0 (then raised by 16)
    mem.write4ba(1, LOOP_AT + 4 - 16, 0xFFFFFF80);
    mem.write4ba(1, LOOP_AT + 8 - 16, 5);
    mem.write4ba(1, LOOP_AT + 12 - 16, EN | 2 | BLOCK | SRC_INC);  // the end flag as the transfer set it
}
// Longs onto TCR0 from rising addresses, from ZEROS on: no word there ends the count
// (a 0 is lowered to 0xFFFFFFFF).
void zeros() {}

const RewriteCase kRewrites[] = {
    {"16-byte units that repeat themselves, shut down", LOOP_AT, 0xFFFFFF80, EN | BLOCK | SRC_INC, block_that_repeats,
     true, LOOP_AT, 4},
    {"longs onto the count, shut down", ZEROS, 0xFFFFFF88, EN | LONG | SRC_INC, zeros, true, ZEROS + 4 * 0x1000,
     0xFFFFFFFF},
    {"longs onto the count", ZEROS, 0xFFFFFF88, EN | LONG | SRC_INC, zeros, false, ZEROS + 4 * 0x01000000, 0},
};

TEST_F(DmacTest, TransferThatRewritesItsOwnCountEnds) {
    for (const RewriteCase& c : kRewrites) {
        SCOPED_TRACE(c.name);
        fresh_machine();
        sh.VSR.store(0);  // no trace line per unit
        c.memory();
        mem.write4ba(1, 0xFFFFFFB0, 1);
        channel(0, c.sar, c.dar, 2, 0);
        if (c.stop) thread_request_stop(ROLE_SH2A);
        con.capture_begin();
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> ended = done->get_future();
        std::thread t([done, chcr = c.chcr] {
            mem.write4ba(1, 0xFFFFFF8C, chcr);
            done->set_value();
        });
        // A generous deadline: the cut comes after 2^24 units, slow in the sanitizer builds.
        if (ended.wait_for(std::chrono::seconds(300)) != std::future_status::ready) {
            t.detach();  // still moving: the process ends with the test
            FAIL() << "the transfer did not end";
        }
        t.join();
        const std::string out = con.capture_end();
        thread_reset_stops();
        EXPECT_EQ(out, c.stop ? "" : "DMAC0: transfer cut short after 16777216 units: its count was rewritten\n");
        if (c.sar_out) {
            EXPECT_EQ(sh.DMAC_SAR0, c.sar_out);
        }
        if (c.tcr_out) {
            EXPECT_EQ(sh.DMAC_TCR0, c.tcr_out);
        }
        EXPECT_NE(sh.DMAC_CHCR0 & 2, 0u);
        EXPECT_EQ(sh.DMAC_DMAOR, 0u);
    }
}

}  // namespace
