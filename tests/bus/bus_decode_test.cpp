/*
 * Checks the global memory object right after a fresh init: work RAM byte order and mirrors, the
 * device line printed for accesses that no handler takes, and accesses that straddle a page
 * boundary. Each test captures and drops the init's console output, so only lines the test itself
 * causes are compared.
 */
#include <gtest/gtest.h>

#include "bus/memory.h"
#include "host/console.h"

namespace {

class BusTest : public ::testing::Test {
protected:
    void SetUp() override {
        con.capture_begin();
        mem.init();
        con.capture_end();
    }
};

TEST_F(BusTest, LongWriteReadsBackInConsoleByteOrderAndMirrors) {
    mem.write4ba(1, 0x06000000, 0x12345678);
    EXPECT_EQ(mem.read4ba(1, 0x06000000), 0x12345678u);
    EXPECT_EQ(mem.read1(1, 0x06000000), 0x12);
    EXPECT_EQ(mem.read1(1, 0x06000003), 0x78);
    EXPECT_EQ(mem.read4ba(1, 0x26000000), 0x12345678u);
    EXPECT_EQ(mem.read2ba(1, 0x06000001), 0x3456);
}

TEST_F(BusTest, UndecodedAccessByOtherRequesterPrintsLine) {
    con.capture_begin();
    EXPECT_EQ(mem.read2ba(0, 0x25890008), 0xFFFF);  // CD registers answer only the SH-2s
    mem.write2ba(0, 0x25890008, 0x1234);
    EXPECT_EQ(mem.read1(3, 0x05B00000), 0xFF);
    mem.write4ba(1, 0x40000010, 0x0000FFFF);
    EXPECT_EQ(con.capture_end(),
              "\t<DEVICE>\tR2\t25890008\n\t<DEVICE>\tW2\t25890008\t1234\n\t<DEVICE>\tR1\t05B00000\n");
}

TEST_F(BusTest, AccessCrossingPageEndTakesEachByteFromItsOwnPage) {
    mem.write1(1, 0x060FFFFF, 0xAB);
    mem.write1(1, 0x06100000, 0xCD);  // 0x06100000 mirrors 0x06000000
    // A word read at the page's last byte takes its high byte from 0x060FFFFF and its low byte
    // from the mirror page's first byte, giving 0xAB then 0xCD.
    EXPECT_EQ(mem.read2ba(1, 0x060FFFFF), 0xABCD);
    EXPECT_EQ(mem.read4b(0x0007FFFE), 0xFFFFFFFFu);  // boot ROM is no page
    mem.write4ba(1, 0xDFFFFFFE, 0x11223344);       // the next page is unmapped
    EXPECT_EQ(mem.read2b(0xDFFFFFFE), 0x1122);
}

}  // namespace
