// SCU direct-mode DMA: start conditions, channels, counts, address write-back.
#include "scu_fixture.h"

namespace {

// SRC and DST lie 0x10000 apart, well beyond the 0x1100 bytes any test fills or checks, so the
// source pattern and the destination bytes never overlap.
constexpr uint32_t SRC = 0x06000000, DST = 0x06010000;

class ScuDmaTest : public ScuTest {
protected:
    void SetUp() override {
        ScuTest::SetUp();
        // Each source byte holds i*7+1 (byte 0 is 1, byte 2 is 15), so moved_bytes can tell copied
        // bytes from cleared ones by position.
        for (uint32_t i = 0; i < 0x1100; i++) mem.write1(1, SRC + i, uint8_t(i * 7 + 1));
    }
    // Channel blocks are 0x20 apart, so channel 2's count goes to offset 0x48. DES (+0x10) is left
    // out because writing it starts the transfer, so callers write it last.
    static void setup_channel(unsigned ch, uint32_t count, uint32_t muf) {
        host_write(ch * 0x20 + 0x00, SRC);
        host_write(ch * 0x20 + 0x04, DST);
        host_write(ch * 0x20 + 0x08, count);
        host_write(ch * 0x20 + 0x14, muf);
    }
    // Counts the leading destination bytes that match the source pattern and stops at the first
    // mismatch or at 0x1100, so it gives the length of the copied prefix.
    static uint32_t moved_bytes() {
        uint32_t n = 0;
        while (n < 0x1100 && mem.read1(1, DST + n) == uint8_t(n * 7 + 1)) n++;
        return n;
    }
};

// One row gives the word written to DES, the mode word in MUF, and whether a transfer must follow.
struct StartCase {
    uint32_t des, muf;
    bool runs;
};

TEST_F(ScuDmaTest, StartsOnlyWithBothEnableBitsAndDirectMode) {
    // As the rows show, a transfer starts only when DES has bits 0 and 8 set and MUF has its low
    // three bits set. Other bits are ignored: 0xFFFFFFFF with 0xF still runs, while 6 or 3 in MUF
    // does not.
    const StartCase cases[] = {
        {0x101, 7, true}, {0x101, 6, false}, {0x100, 7, false}, {0x001, 7, false},
        {0xFFFFFFFF, 0xF, true}, {0x101, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.des << " muf " << c.muf);
        // Clearing the first 16 destination bytes keeps a copy left by an earlier row from
        // counting as moved.
        for (uint32_t i = 0; i < 16; i++) mem.write1(1, DST + i, 0);
        setup_channel(0, 16, c.muf);
        con.capture_begin();
        // The transfer runs inside this write, so its results can be checked as soon as it
        // returns.
        host_write(0x10, c.des);
        const std::string out = con.capture_end();
        // DES keeps the written word whether or not it started anything.
        EXPECT_EQ(scu.DMAC_0DES, c.des);
        EXPECT_EQ(moved_bytes() == 16, c.runs);
        EXPECT_EQ(out.empty(), !c.runs);
        // TBNR counts down to 0 when the transfer completes, and stays at 16 when nothing ran.
        EXPECT_EQ(scu.DMAC_0TBNR, c.runs ? 0u : 16u);
    }
}

TEST_F(ScuDmaTest, StartLineIsPrintedWhateverTheSwitchWords) {
    setup_channel(0, 0x10, 7);
    con.capture_begin();
    host_write(0x10, 0x101);
    // The start line is printed although the fixture leaves VSR at 0. It shows source, count, MUF
    // and destination as eight hex digits each.
    EXPECT_EQ(con.capture_end(), "<SCU DMA> direct mode (06000000 -00000010,00000007-> 06010000\n");
}

TEST_F(ScuDmaTest, EachChannelUsesOnlyItsOwnRegisters) {
    for (unsigned ch : {1u, 2u}) {
        SCOPED_TRACE(ch);
        // Re-initialising between channels means the zero checks below see only what this
        // channel's writes did.
        scu.init();
        for (uint32_t i = 0; i < 0x40; i++) mem.write1(1, DST + i, 0);
        // 0x8087 sets the low start bits plus bits 15 and 7, so both final addresses are written
        // back.
        setup_channel(ch, 0x20, 0x8087);
        con.capture_begin();
        host_write(ch * 0x20 + 0x10, 0x101);
        con.capture_end();
        EXPECT_EQ(moved_bytes(), 0x20u);
        // Written back, each address has advanced by the count: RAR ends at 0x06000020.
        EXPECT_EQ(scu.dma(ch, SCU::RAR), SRC + 0x20);
        EXPECT_EQ(scu.dma(ch, SCU::WAR), DST + 0x20);
        EXPECT_EQ(scu.dma(ch, SCU::TBNR), 0u);
        for (unsigned other = 0; other < 3; other++) {
            if (other == ch) continue;
            // The other channels stay all zero, including their DES and MUF.
            for (auto w : {SCU::RAR, SCU::WAR, SCU::TBNR, SCU::DES, SCU::MUF}) EXPECT_EQ(scu.dma(other, w), 0u);
        }
    }
}

TEST_F(ScuDmaTest, CountZeroMovesFourKilobytes) {
    setup_channel(0, 0, 7);
    con.capture_begin();
    host_write(0x10, 0x101);
    // A count of 0 stands for 0x1000 bytes, and the start line already prints 00001000.
    EXPECT_EQ(con.capture_end(), "<SCU DMA> direct mode (06000000 -00001000,00000007-> 06010000\n");
    EXPECT_EQ(moved_bytes(), 0x1000u);
    EXPECT_EQ(scu.DMAC_0TBNR, 0u);
}

TEST_F(ScuDmaTest, ModeBitsWriteBackTheFinalAddresses) {
    const struct {
        uint32_t muf, rar, war;
    } cases[] = {
        {0x8087, SRC + 0x40, DST + 0x40}, {0x0007, SRC, DST}, {0x0087, SRC, DST + 0x40}, {0x8007, SRC + 0x40, DST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.muf);
        setup_channel(0, 0x40, c.muf);
        con.capture_begin();
        host_write(0x10, 0x101);
        con.capture_end();
        EXPECT_EQ(scu.DMAC_0RAR, c.rar);
        EXPECT_EQ(scu.DMAC_0WAR, c.war);
        // AAV reads 0 after every transfer, and MUF keeps its mode word.
        EXPECT_EQ(scu.DMAC_0AAV, 0u);
        EXPECT_EQ(scu.DMAC_0MUF, c.muf);
    }
}

TEST_F(ScuDmaTest, CountNotAMultipleOfFourMovesItsLastBytesAndEnds) {
    // Counts that are not a multiple of four still move their trailing bytes: 0x13 is four words
    // plus three bytes, and RAR ends at SRC+0x13.
    for (uint32_t count : {1u, 3u, 6u, 0x13u}) {
        SCOPED_TRACE(count);
        // Clearing 0x20 bytes covers the largest count, so moved_bytes stops exactly at the count.
        for (uint32_t i = 0; i < 0x20; i++) mem.write1(1, DST + i, 0);
        setup_channel(0, count, 0x8087);
        con.capture_begin();
        host_write(0x10, 0x101);
        con.capture_end();
        EXPECT_EQ(moved_bytes(), count);
        EXPECT_EQ(scu.DMAC_0RAR, SRC + count);
        EXPECT_EQ(scu.DMAC_0WAR, DST + count);
        EXPECT_EQ(scu.DMAC_0TBNR, 0u);
    }
}

TEST_F(ScuDmaTest, UndecodedAddressesAreLoggedByTheBusAndTheTransferEnds) {
    host_write(0x00, 0x40000000);  // dropped silently on write, undecoded on read
    host_write(0x04, 0x25FE0000);  // the SCU's own registers answer only the SH-2s
    host_write(0x08, 8);
    host_write(0x14, 7);
    con.capture_begin();
    host_write(0x10, 0x101);
    // Each word is logged as an R4 on the bus at the source and a W4 of FFFFFFFF at the
    // destination; a count of 8 gives two pairs at +0 and +4.
    EXPECT_EQ(con.capture_end(),
              "<SCU DMA> direct mode (40000000 -00000008,00000007-> 25FE0000\n"
              "\t<DEVICE>\tR4\t40000000\n\t<DEVICE>\tW4\t25FE0000\tFFFFFFFF\n"
              "\t<DEVICE>\tR4\t40000004\n\t<DEVICE>\tW4\t25FE0004\tFFFFFFFF\n");
    // MUF 7 has no write-back bits, so RAR keeps its start value.
    EXPECT_EQ(scu.DMAC_0RAR, 0x40000000u);
}

// A count of nearly 4 GB runs through the whole address space for minutes; once the
// machine goes down it ends within 4096 words instead of holding up the teardown. Made
// on the test's own thread, a transfer gives way to the machine going down and to the
// monitor's stop (the monitor may be waiting for the thread that runs it), to no other
// stop. The rows that may run to their end stay in work RAM.
struct GiveWayCase {
    const char* name;
    void (*signal)();
    uint32_t count;
    // Fields: the row's name, the stop it raises, the count written, and the start line expected.
    bool cut;  // ends within 4096 words, else moves its whole count
    const char* line;
};
const GiveWayCase kGiveWays[] = {
    {"the machine going down", [] { thread_request_shutdown(); }, 0xFFFFFFFC, true,
     "<SCU DMA> direct mode (06000000 -FFFFFFFC,00008087-> 06010000\n"},
    {"the monitor told to stop", [] { thread_request_stop(ROLE_MON); }, 0x80000, true,
     "<SCU DMA> direct mode (06000000 -00080000,00008087-> 06010000\n"},
    {"a processor told to stop", [] { thread_request_stop(ROLE_SH2A); }, 0x8000, false,
     "<SCU DMA> direct mode (06000000 -00008000,00008087-> 06010000\n"},
};

TEST_F(ScuDmaTest, LongTransferGivesWayWhenTheMachineGoesDown) {
    for (const GiveWayCase& c : kGiveWays) {
        SCOPED_TRACE(c.name);
        for (uint32_t i = 0; i < 0x1100; i++) mem.write1(1, DST + i, 0);
        host_write(0x00, SRC);
        host_write(0x04, DST);
        host_write(0x08, c.count);
        host_write(0x14, 0x8087);
        // The stop is raised before DES is written, so the transfer begins with it already
        // pending.
        c.signal();
        con.capture_begin();
        host_write(0x10, 0x101);
        const std::string out = con.capture_end();
        // Stops are cleared at once, so later rows and the teardown run without them.
        thread_reset_stops();
        EXPECT_EQ(out, c.line);
        if (c.cut) {
            // RAR is written back (bit 15 of 0x8087), so RAR minus SRC is the number of bytes
            // moved: at least one, at most 0x4000.
            EXPECT_GT(scu.DMAC_0RAR - SRC, 0u);
            EXPECT_LE(scu.DMAC_0RAR - SRC, 0x4000u);  // at most 4096 words moved, then no more
        } else {
            EXPECT_EQ(scu.DMAC_0RAR - SRC, c.count);
        }
        // Every row, whether cut or run to its end, has copied at least the first 0x1100 bytes.
        EXPECT_EQ(moved_bytes(), 0x1100u);
    }
}

}  // namespace
