// The sound chip's register file: storage, the pending-bit clear and the traces at
// every region edge, reached through the bus as the processors reach it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "bus/memory.h"
#include "host/console.h"
#include "m68k/mc68k.h"
#include "scsp/scsp.h"

namespace {

// Each test starts from the same global bus and sound chip. Any test that changes a global outside
// the register file, such as m68k.VSR, has to set it back itself.
class ScspTest : public ::testing::Test {
protected:
    // Whatever mem.init prints goes into a capture and is dropped. The registers are then zeroed,
    // because mem.init is not relied on to clear them and earlier tests leave values behind.
    void SetUp() override {
        con.capture_begin();
        mem.init();
        con.capture_end();
        std::memset(scsp.reg, 0, sizeof scsp.reg);
    }
};

// The long store puts its high byte at the lower offset: 0x12 lands at 0x100 and 0x78 at 0x103. On
// the bus, 0x05B00200, 0x05B01200 and 0x05BFF200 all reach register 0x200, because only the low 12
// bits of the address pick the register. The reads run inside a capture so any trace they print
// stays off the console.
TEST_F(ScspTest, LongAndWordStoresAreBigEndianAndRepeatEvery4K) {
    scsp.write4(0x100, 0x12345678, 0);
    EXPECT_EQ(scsp.reg[0x100], 0x12);
    EXPECT_EQ(scsp.reg[0x103], 0x78);
    EXPECT_EQ(scsp.read4(0x100, 0), 0x12345678u);
    EXPECT_EQ(scsp.read2(0x102, 0), 0x5678);
    mem.write2ba(3, 0x05B00200, 0xBEEF);
    con.capture_begin();
    EXPECT_EQ(mem.read2ba(3, 0x05B01200), 0xBEEF);
    EXPECT_EQ(mem.read2ba(1, 0x05BFF200), 0xBEEF);
    con.capture_end();
}

// A word write at 0x422 is not stored there. Instead it clears, in byte 0x421, each bit that is
// set in the data. Here 0x0040 turns 0xFF into 0xBF, and the bytes at 0x420, 0x422 and 0x423 keep
// their values.
TEST_F(ScspTest, WordWriteTo422ClearsPendingBitsOnly) {
    scsp.reg[0x420] = 0xFF;
    scsp.reg[0x421] = 0xFF;
    scsp.reg[0x422] = 0x11;
    scsp.reg[0x423] = 0x22;
    scsp.write2(0x422, 0x0040, 0);
    EXPECT_EQ(scsp.reg[0x421], 0xBF);
    EXPECT_EQ(scsp.reg[0x420], 0xFF);
    EXPECT_EQ(scsp.reg[0x422], 0x11);
    EXPECT_EQ(scsp.reg[0x423], 0x22);
    scsp.write1(0x422, 0x33, 0);  // bytes and longs store as usual
    EXPECT_EQ(scsp.reg[0x422], 0x33);
}

// The time base sets pending bits from its own thread while a program clears others
// through 0x422: a bit set in between is never written back as clear.
TEST_F(ScspTest, ClearingPendingBitsNeverLosesABitTheTimeBaseSets) {
    // The timer thread clears and sets bit 6 of 0x421 with atomic operations, while this thread
    // clears bit 7 through 0x422 the same number of times. Any clear that read the byte, changed
    // it and wrote it back without an atomic operation could store a stale bit 6 = 0 between the
    // timer's set and its check. The flag go makes both loops start together. At the end, bit 7 is
    // clear and the timer's last set of bit 6 must remain, giving 0x40.
    constexpr int kRounds = 3000000;
    std::atomic<bool> go{false};
    int lost = 0;
    std::thread timer([&] {
        std::atomic_ref<uint8_t> pending(scsp.reg[0x421]);
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kRounds; ++i) {
            pending.fetch_and(uint8_t(~0x40));
            pending.fetch_or(0x40);
            if (!(pending.load() & 0x40)) ++lost;
        }
    });
    go.store(true);
    for (int i = 0; i < kRounds; ++i) scsp.write2(0x422, 0x0080, 0);  // clears bit 7 only
    timer.join();
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(scsp.reg[0x421], 0x40);
}

// Offsets run modulo 0x1000, so a wide access at the end continues at offset 0. Tracing
// read4(0xFFD): it reads bytes 0x00 from 0xFFD, 0xAA from 0xFFE, 0xBB from 0xFFF and 0xCC from
// 0x000, giving 0x00AABBCC. A word at an odd offset puts its high byte first: 0x11 at 0xFFF and
// 0x22 at 0x000.
TEST_F(ScspTest, AccessesAtTheEndWrapInsideTheFile) {
    scsp.write4(0xFFE, 0xAABBCCDD, 0);
    EXPECT_EQ(scsp.reg[0xFFE], 0xAA);
    EXPECT_EQ(scsp.reg[0xFFF], 0xBB);
    EXPECT_EQ(scsp.reg[0x000], 0xCC);
    EXPECT_EQ(scsp.reg[0x001], 0xDD);
    EXPECT_EQ(scsp.read2(0xFFF, 0), 0xBBCC);
    EXPECT_EQ(scsp.read4(0xFFD, 0), 0x00AABBCCu);
    scsp.write2(0xFFF, 0x1122, 0);
    EXPECT_EQ(scsp.reg[0xFFF], 0x11);
    EXPECT_EQ(scsp.reg[0x000], 0x22);
}

// The sign of width chooses between a write (positive) and a read (negative). line holds the whole
// expected console text, and an empty line means the access prints nothing.
struct TraceCase {
    int width;   // 8, 16, 32 write; -16, -32 read
    uint32_t offset;
    uint32_t data;
    const char* line;
};

// The slot lines show offset / 0x20 as the slot and offset % 0x20 as the byte within it. For
// example, 0x3FE gives slot 31 and byte +1E. Byte writes at 0x400 and 0x401 print one line per
// field, while wider accesses there print the raw value. The remaining cases sit on either side of
// each region's first and last offset.
TEST_F(ScspTest, TracesByRegionAndWidth) {
    const TraceCase cases[] = {
        {8, 0x000, 0x12, "\tSCSP_Slot(0)+00 < 12\n"},
        {8, 0x3FF, 0x12, "\tSCSP_Slot(31)+1F < 12\n"},
        {16, 0x3FE, 0x1234, "\tSCSP_Slot(31)+1E < 1234\n"},
        {32, 0x3FC, 0x12345678, "\tSCSP_Slot(31)+1C < 12345678\n"},
        {8, 0x400, 0x03, "\tSCSP_MEM4MB(1)\n\tSCSP_DAC18Bit(1)\n"},
        {8, 0x401, 0x5A, "\tSCSP_VER(5)\n\tSCSP_MasterVOL(10)\n"},
        {16, 0x400, 0x0203, "\tSCSP_(0400) < 0203\n"},
        {32, 0x400, 0x01020304, "\tSCSP_(0400) < 01020304\n"},
        {16, 0x418, 0x0512, "\tSCSP_TimerA_CTL < 5\n\tSCSP_TIMerA     < 12\n"},
        {8, 0x418, 0x05, "\tSCSP_(0418) < 05\n"},
        {16, 0x422, 0x0040, "\tSCSP_SCIRE < 0040\n"},
        {8, 0x5FF, 0x01, "\tSCSP_(05FF) < 01\n"},
        {8, 0x600, 0x01, "\tSCSP_SDS(0600) < 01\n"},
        {8, 0x67F, 0x01, "\tSCSP_SDS(067F) < 01\n"},
        {8, 0x680, 0x01, "\tSCSP_(0680) < 01\n"},
        {16, 0x600, 0x0102, "\tSCSP_(0600) < 0102\n"},
        {32, 0x67E, 0x01020304, "\tSCSP_SDS(067E) < 01020304\n"},
        {8, 0x6FF, 0x01, "\tSCSP_(06FF) < 01\n"},
        {8, 0x700, 0x01, "\tSCSP_DSP_CTRL(0700) < 01\n"},
        {8, 0x7BF, 0x01, "\tSCSP_DSP_CTRL(07BF) < 01\n"},
        {8, 0x7C0, 0x01, "\tSCSP_(07C0) < 01\n"},
        {32, 0x800, 0x01020304, "\tSCSP_DSP_PROG(0800) < 01020304\n"},
        {8, 0xBFF, 0x01, "\tSCSP_DSP_PROG(0BFF) < 01\n"},
        {8, 0xC00, 0x01, "\tSCSP_DSP_BUF(0C00) < 01\n"},
        {32, 0xEE4, 0x01020304, "\tSCSP_DSP_BUF(0EE4) < 01020304\n"},
        {8, 0xEE5, 0x01, "\tSCSP_(0EE5) < 01\n"},
        {-16, 0x000, 0, "\tSCSP_Slot(0)+00 > 0000\n"},
        {-16, 0x3FE, 0, "\tSCSP_Slot(31)+1E > 0000\n"},
        {-16, 0x420, 0, ""},
        {-16, 0x422, 0, "\tSCSP_(0422) > 0000\n"},
        {-32, 0x000, 0, "\tSCSP_(0000) > 00000000\n"},
        {-32, 0xBFF, 0, "\tSCSP_(0BFF) > 00000000\n"},
        {-32, 0xC00, 0, "\tSCSP_DSP_TMP(0C00) > 00000000\n"},
        {-32, 0xDFF, 0, "\tSCSP_DSP_TMP(0DFF) > 00000000\n"},
        {-32, 0xE00, 0, "\tSCSP_(0E00) > 00000000\n"},
    };
    // The registers are zeroed for each case because the read lines print what is stored, and
    // every read case expects zeros.
    for (const TraceCase& k : cases) {
        std::memset(scsp.reg, 0, sizeof scsp.reg);
        con.capture_begin();
        switch (k.width) {
        case 8: scsp.write1(k.offset, uint8_t(k.data), 0x80); break;
        case 16: scsp.write2(k.offset, uint16_t(k.data), 0x80); break;
        case 32: scsp.write4(k.offset, k.data, 0x80); break;
        case -16: scsp.read2(k.offset, 0x80); break;
        default: scsp.read4(k.offset, 0x80); break;
        }
        EXPECT_EQ(con.capture_end(), k.line) << k.width << " " << std::hex << k.offset;
    }
    // Bit 7 clear: no line.
    con.capture_begin();
    // The last argument is the switch word. 0x7F and 0 both have bit 7 clear, so neither the write
    // nor the read prints anything.
    scsp.write2(0x418, 1, 0x7F);
    scsp.read4(0xC00, 0);
    EXPECT_EQ(con.capture_end(), "");
}

// With m68k.VSR holding 0x80, an access through the bus prints both a write trace and a read
// trace. This shows that the chip receives the switch word set here. Bus address 0x05B00010
// reaches register 0x10, which is byte +10 of slot 0.
TEST_F(ScspTest, TheBusHandsOverTheRequestersSwitchWord) {
    m68k.VSR = 0x0080;
    con.capture_begin();
    mem.write4ba(3, 0x05B00010, 0xCAFEBABE);
    EXPECT_EQ(mem.read4ba(3, 0x05B00010), 0xCAFEBABEu);
    EXPECT_EQ(con.capture_end(), "\tSCSP_Slot(0)+10 < CAFEBABE\n\tSCSP_(0010) > CAFEBABE\n");
    // 0x0210 has bit 7 clear, so tests that run after this one stay untraced.
    m68k.VSR = 0x0210;
}

}  // namespace
