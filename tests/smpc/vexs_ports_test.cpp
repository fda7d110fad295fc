// The arcade board's input/output ports.
#include "frame/rti_fixture.h"

#include "bus/memory.h"

namespace {

using Vexs = rtitest::Machine;

// Port n sits at odd address 0x20400001 + 2n. The test below reads the even address of the same
// port and gets the same value.
uint32_t port_addr(int port) { return 0x20400001 + 2 * port; }

TEST_F(Vexs, KeyboardPorts) {
    // Bits are active low. Left clears bit 7 on ports 0 and 1. X, S and up clear bits 5, 3 and 0
    // (D6). 1 and 8 clear bits 7 and 0 on port 2.
    struct { std::vector<int> held; int port; uint8_t value; } cases[] = {
        {{}, 0, 0xFF},
        {{KEY_LEFT}, 0, 0x7F},
        {{KEY_LEFT}, 1, 0x7F},
        {{KEY_X, KEY_S, KEY_UP}, 0, 0xD6},
        {{KEY_1, KEY_8}, 2, 0x7E},
        {{KEY_9}, 2, 0xFF},
        {{KEY_LEFT}, 2, 0xFF},
    };
    for (auto& c : cases) {
        // Keys are cleared for each case so that earlier holds do not carry over.
        keys_clear();
        for (int k : c.held) keys_set(k, true);
        EXPECT_EQ(vexs.read(port_addr(c.port)), c.value) << c.port;
        EXPECT_EQ(vexs.read(0x20400000 + 2 * c.port), c.value);  // the even address too
    }
}

TEST_F(Vexs, Port3MixesLatchAndKeys) {
    vexs.write(port_addr(3), 0xA4);
    // The upper bits come from the latch and the low two from the keys, which read 1 while
    // released: A4 becomes A7. Key 9 clears bit 0 and key 0 clears bit 1.
    EXPECT_EQ(vexs.read(port_addr(3)), 0xA7);
    keys_set(KEY_9, true);
    EXPECT_EQ(vexs.read(port_addr(3)), 0xA6);
    keys_set(KEY_0, true);
    EXPECT_EQ(vexs.read(port_addr(3)), 0xA4);
}

TEST_F(Vexs, UnacquiredKeyboardReadsReleased) {
    keys_set(KEY_LEFT, true);
    vexs.write(port_addr(3), 0xA4);
    keys_activate(false);
    keys_set(KEY_LEFT, true);  // a stray event while inactive changes nothing readable
    for (int p = 0; p < 3; ++p) EXPECT_EQ(vexs.read(port_addr(p)), 0xFF);
    EXPECT_EQ(vexs.read(port_addr(3)), 0xA7);
}

TEST_F(Vexs, LatchedPortsFollowPort8) {
    struct { uint8_t w8; uint8_t p4, p5, p6; } cases[] = {
        {0x60, 0x00, 0x55, 0x55}, {0x20, 0x00, 0x55, 0x00}, {0x40, 0x00, 0x00, 0x00}, {0x10, 0x00, 0x00, 0x00}};
    for (auto c : cases) {
        vexs.init();
        vexs.write(port_addr(8), c.w8);
        vexs.write(port_addr(4), 0x55);
        EXPECT_EQ(vexs.read(port_addr(4)), c.p4);
        EXPECT_EQ(vexs.read(port_addr(5)), c.p5);
        EXPECT_EQ(vexs.read(port_addr(6)), c.p6);
    }
    vexs.init();
    vexs.write(port_addr(8), 0x10);
    vexs.write(port_addr(5), 0x66);
    EXPECT_EQ(vexs.read(port_addr(4)), 0x66);
    // The test of port 8 uses its value from before the write.
    vexs.init();
    vexs.write(port_addr(8), 0x70);
    EXPECT_EQ(vexs.w[8], 0x70);
}

TEST_F(Vexs, TestValuePortsAndStat) {
    EXPECT_EQ(vexs.read(port_addr(7)), 0x00);
    vexs.test = 0x3C;
    vexs.write(port_addr(3), 0x10);
    vexs.write(port_addr(7), 0x21);
    vexs.write(port_addr(8), 0x08);
    EXPECT_EQ(vexs.read(port_addr(7)), 0x3C);
    EXPECT_EQ(vexs.read(port_addr(8)), 0x3C);
    con.capture_begin();
    vexs.stat();
    // The columns are ports 3, 7 and 8: the values read, then the values last written.
    EXPECT_EQ(con.capture_end(), "r(07 0E 11) w(07 0E 11)\n  10 3C 3C    10 21 08\n");
}

TEST_F(Vexs, ThroughTheBus) {
    con.capture_begin();
    mem.init();
    // The lines mem.init prints are captured only to be dropped.
    con.capture_end();
    keys_set(KEY_LEFT, true);
    EXPECT_EQ(mem.read1(1, 0x20400001), 0x7F);
    // A two-byte write at 0x20400011 reaches port 8.
    mem.write1(2, 0x20400011, 0x60);
    EXPECT_EQ(vexs.w[8], 0x60);
}

}  // namespace
