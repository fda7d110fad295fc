// The device decode of unmapped accesses: width, address and CPU number give the
// handler and the address argument it receives, in the fixed order of each function.
#include <gtest/gtest.h>

#include "bus_fixture.h"
#include "sh2/sh.h"

namespace {

using D = BusDevice;

// One expected decode: the access kind, requester number and address that go in, and the handler
// and address argument that must come out.
struct DecodeCase {
    BusAccess access;
    // Requester number as passed to the bus. The cases also use 3 to 6, 200 and -1, not just the
    // SH-2 numbers 1 and 2.
    int cn;
    uint32_t addr;
    D device;
    // For some devices this is a register offset: 0x25D00016 gives VDP1 0xB, the offset 0x16
    // halved. For others it is the unchanged address.
    uint32_t arg;
};

// The value indexes the table directly, so the names must follow the enumerators' order R1, R2,
// R4, W1, W2, W4.
const char* access_name(BusAccess a) {
    static const char* names[] = {"R1", "R2", "R4", "W1", "W2", "W4"};
    return names[a];
}

// Each test starts from a build with an empty ini file, so the decodes see the cartridge port as a
// build with no cartport key leaves it.
class DecodeTest : public BusFixture {
protected:
    void SetUp() override {
        // The fixture's SetUp runs first. The empty ini must be written before build() so that
        // mem, cart, ipl and bram read a file with no keys.
        BusFixture::SetUp();
        ini("");
        build();
    }
    // Handler and argument are compared separately, so a wrong argument fails even when the
    // handler matches. The handler is compared as an int so that a failure prints a number.
    void check(const DecodeCase* cases, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const DecodeCase& c = cases[i];
            BusRoute r = MEMORY::decode(c.access, c.cn, c.addr);
            EXPECT_EQ(int(r.device), int(c.device))
                << access_name(c.access) << " cn " << c.cn << " at " << std::hex << c.addr;
            EXPECT_EQ(r.arg, c.arg) << access_name(c.access) << " cn " << c.cn << " at " << std::hex << c.addr;
        }
    }
};

// Worked example: 0x3007FFFF decodes to IPL 0x7FFFF because the x4 mirror drops the top address
// bits, but from 0x40000000 on there is no mirror. SMPC returns an offset (0x2010007F gives 0x7F)
// and only for requesters 1 and 2. BRAM, VEXS, CART0 and SCU_DSP keep the full address. The VEXS
// window takes 0x20400011 but not 0x20400012.
TEST_F(DecodeTest, ByteReads) {
    const DecodeCase cases[] = {
        {BUS_R1, 0, 0x00000010, D::IPL, 0x10},
        {BUS_R1, 5, 0x3007FFFF, D::IPL, 0x7FFFF},          // x4 mirror, any CPU number
        {BUS_R1, 1, 0x40000000, D::SHLD, 0x40000000},      // no x4 mirror from 0x40000000 on
        {BUS_R1, 1, 0x00100005, D::SMPC, 0x05},
        {BUS_R1, 2, 0x2010007F, D::SMPC, 0x7F},
        {BUS_R1, 3, 0x00100005, D::NONE, 0x00100005},      // SMPC answers the SH-2s only
        {BUS_R1, 0, 0x00180001, D::BRAM, 0x00180001},
        {BUS_R1, 6, 0x1019FFFF, D::BRAM, 0x1019FFFF},
        {BUS_R1, 0, 0x20400001, D::VEXS, 0x20400001},
        {BUS_R1, 0, 0x20400011, D::VEXS, 0x20400011},
        {BUS_R1, 0, 0x20400012, D::NONE, 0x20400012},
        {BUS_R1, 0, 0x02000000, D::CART0, 0x02000000},
        {BUS_R1, 1, 0x25890008, D::CART0, 0x25890008},     // byte reads of the CD registers: cartridge
        {BUS_R1, 0, 0xDFFE0004, D::SCU_DSP, 0xDFFE0004},
        {BUS_R1, 1, 0x05B00000, D::SHLD, 0x05B00000},      // the sound chip has no byte read
        {BUS_R1, 3, 0x05B00000, D::NONE, 0x05B00000},
        {BUS_R1, 2, 0xFFFFFE10, D::SHLD, 0xFFFFFE10},
        {BUS_R1, 200, 0x00100005, D::NONE, 0x00100005},    // CPU numbers out of range
        {BUS_R1, -1, 0x00000004, D::IPL, 0x4},
    };
    check(cases, std::size(cases));
}

// VDP2 halves its offset the same way VDP1 does: 0x25F8011E gives 0x8F, and the next word,
// 0x25F80120, is already past its reads. CD registers decode only at the 0x2 mirror and only for
// an SH-2. SCSP decodes only for requester 3 and only at 0x05B00000.
TEST_F(DecodeTest, WordReads) {
    const DecodeCase cases[] = {
        {BUS_R2, 0, 0x20000002, D::IPL, 0x2},
        {BUS_R2, 0, 0x00180000, D::BRAM, 0x00180000},
        {BUS_R2, 0, 0x057FFFFE, D::CART0, 0x057FFFFE},
        {BUS_R2, 0, 0x05800000, D::NONE, 0x05800000},      // the 16-bit cartridge window ends lower
        {BUS_R2, 1, 0x25890008, D::CD, 0x0008},
        {BUS_R2, 0, 0x25890008, D::NONE, 0x25890008},
        {BUS_R2, 1, 0x05890008, D::SHLD, 0x05890008},      // the CD block has no x4 mirror
        {BUS_R2, 1, 0x25D00010, D::VDP1, 0x8},
        {BUS_R2, 2, 0x25D00016, D::VDP1, 0xB},
        {BUS_R2, 1, 0x25D0000C, D::SHLD, 0x25D0000C},      // VDP1 reads only from 0x10
        {BUS_R2, 2, 0x25F8011E, D::VDP2, 0x8F},
        {BUS_R2, 1, 0x25F80120, D::SHLD, 0x25F80120},
        {BUS_R2, 3, 0x05B00102, D::SCSP, 0x102},
        {BUS_R2, 3, 0x25B00000, D::NONE, 0x25B00000},
        {BUS_R2, 0, 0x05B00000, D::NONE, 0x05B00000},
    };
    check(cases, std::size(cases));
}

// SCU registers take long reads up to 0x25FE00CC but not at 0x25FE00D0, and only from an SH-2
// (requester 0 gets NONE). SCU_DSP at 0xDFFE0000 answers requester 0.
TEST_F(DecodeTest, LongReads) {
    const DecodeCase cases[] = {
        {BUS_R4, 4, 0x10000004, D::IPL, 0x4},
        {BUS_R4, 0, 0x30190000, D::BRAM, 0x30190000},
        {BUS_R4, 0, 0x058FFFFC, D::CART0, 0x058FFFFC},
        {BUS_R4, 3, 0x05B00FFC, D::SCSP, 0xFFC},
        {BUS_R4, 1, 0x25FE00CC, D::SCU, 0x25FE00CC},
        {BUS_R4, 1, 0x25FE00D0, D::SHLD, 0x25FE00D0},
        {BUS_R4, 0, 0x25FE0000, D::NONE, 0x25FE0000},
        {BUS_R4, 0, 0xDFFE0000, D::SCU_DSP, 0xDFFE0000},
        {BUS_R4, 1, 0x25D00010, D::SHLD, 0x25D00010},      // VDP1 registers: 16 bits only
        {BUS_R4, 6, 0x25F80000, D::NONE, 0x25F80000},
    };
    check(cases, std::size(cases));
}

// Boot ROM writes at any mirror are IGNORED, and so is the range 0x40000000 to 0x5FFFFFFF, while
// 0x60000000 falls back to SHLD for an SH-2. SCSP takes byte writes from requester 3 at both
// 0x05B00001 and 0x25B00FFF, with the offset as its argument.
TEST_F(DecodeTest, ByteWrites) {
    const DecodeCase cases[] = {
        {BUS_W1, 1, 0x00000000, D::IGNORED, 0x00000000},
        {BUS_W1, 0, 0x30001234, D::IGNORED, 0x30001234},
        {BUS_W1, 0, 0x00180003, D::BRAM, 0x00180003},
        {BUS_W1, 1, 0x00100001, D::SHLD, 0x00100001},      // SMPC is written only at 0x20100000
        {BUS_W1, 0, 0x00100001, D::NONE, 0x00100001},
        {BUS_W1, 1, 0x2010001F, D::SMPC, 0x1F},
        {BUS_W1, 4, 0x20400003, D::VEXS, 0x20400003},
        {BUS_W1, 0, 0x22000000, D::CART0, 0x22000000},
        {BUS_W1, 3, 0x05B00001, D::SCSP, 0x001},
        {BUS_W1, 3, 0x25B00FFF, D::SCSP, 0xFFF},
        {BUS_W1, 0, 0x05B00001, D::NONE, 0x05B00001},
        {BUS_W1, 0, 0x5FFFFFFF, D::IGNORED, 0x5FFFFFFF},
        {BUS_W1, 6, 0x40000000, D::IGNORED, 0x40000000},
        {BUS_W1, 2, 0x60000000, D::SHLD, 0x60000000},
    };
    check(cases, std::size(cases));
}

// Word writes to exactly 0x01000000 go to FRT_SLAVE, and writes to 0x01800000 (here reached
// through 0x31800000) go to FRT_MASTER, for any requester. VDP1_FRAME gets the offset within its
// 256 KB window, so 0x25CBFFFE gives 0x3FFFE. VDP1 registers decode 0x25D0000C to 0x6.
TEST_F(DecodeTest, WordWrites) {
    const DecodeCase cases[] = {
        {BUS_W2, 2, 0x00000100, D::IGNORED, 0x00000100},
        {BUS_W2, 0, 0x00180000, D::BRAM, 0x00180000},
        {BUS_W2, 0, 0x01000000, D::FRT_SLAVE, 0x01000000},
        {BUS_W2, 5, 0x31800000, D::FRT_MASTER, 0x31800000},
        {BUS_W2, 1, 0x01000002, D::SHLD, 0x01000002},      // exactly that address only
        {BUS_W2, 0, 0x02000000, D::CART0, 0x02000000},
        {BUS_W2, 1, 0x25890008, D::CD, 0x0008},
        {BUS_W2, 0, 0x25890008, D::NONE, 0x25890008},
        {BUS_W2, 1, 0x25C80002, D::VDP1_FRAME, 0x00002},
        {BUS_W2, 2, 0x25CBFFFE, D::VDP1_FRAME, 0x3FFFE},
        {BUS_W2, 1, 0x25D0000C, D::VDP1, 0x6},
        {BUS_W2, 1, 0x25D00010, D::SHLD, 0x25D00010},      // VDP1 is written only below 0x0E
        {BUS_W2, 0, 0x25F00FFE, D::VDP2_CRAM, 0xFFE},
        {BUS_W2, 1, 0x25F80002, D::VDP2, 0x1},
        {BUS_W2, 0, 0x25F80002, D::NONE, 0x25F80002},
        {BUS_W2, 3, 0x05B00004, D::SCSP, 0x004},
        {BUS_W2, 3, 0x25B00004, D::NONE, 0x25B00004},
        {BUS_W2, 1, 0x40000010, D::IGNORED, 0x40000010},
    };
    check(cases, std::size(cases));
}

// VDP2_CRAM and VDP2 take long writes from an SH-2 with the same offsets as word writes, so
// 0x25F80010 gives 0x8. 0x4ABCDEF0 is IGNORED, while 0x80000000 falls to SHLD.
TEST_F(DecodeTest, LongWrites) {
    const DecodeCase cases[] = {
        {BUS_W4, 0, 0x20000000, D::IGNORED, 0x20000000},
        {BUS_W4, 0, 0x00180000, D::BRAM, 0x00180000},
        {BUS_W4, 0, 0x058FFFFC, D::CART0, 0x058FFFFC},
        {BUS_W4, 1, 0x25FE0010, D::SCU, 0x25FE0010},
        {BUS_W4, 3, 0x05B00010, D::SCSP, 0x010},
        {BUS_W4, 2, 0x25F00004, D::VDP2_CRAM, 0x004},
        {BUS_W4, 1, 0x25F80010, D::VDP2, 0x8},
        {BUS_W4, 0, 0x25F80010, D::NONE, 0x25F80010},
        {BUS_W4, 0, 0x01800000, D::NONE, 0x01800000},      // no input capture on 32 bits
        {BUS_W4, 0, 0x4ABCDEF0, D::IGNORED, 0x4ABCDEF0},
        {BUS_W4, 1, 0x80000000, D::SHLD, 0x80000000},
    };
    check(cases, std::size(cases));
}

// Types 1 and 3 pick CART1 and CART3 for both byte reads and long writes. Types 2 and 7 leave the
// window undecoded: NONE for requester 0 and SHLD for an SH-2.
TEST_F(DecodeTest, CartridgeTypeChoosesTheFamilyOrNone) {
    const struct {
        uint32_t type;
        int cn;
        D expected;
    } cases[] = {{1, 0, D::CART1}, {3, 0, D::CART3}, {2, 0, D::NONE}, {2, 1, D::SHLD}, {7, 0, D::NONE}};
    for (const auto& c : cases) {
        // Setting the global between decodes is enough, because each call to MEMORY::decode reads
        // the type again without a rebuild.
        cart.Device_type = c.type;
        EXPECT_EQ(int(MEMORY::decode(BUS_R1, c.cn, 0x02000000).device), int(c.expected)) << c.type;
        EXPECT_EQ(int(MEMORY::decode(BUS_W4, c.cn, 0x22000000).device), int(c.expected)) << c.type;
    }
    // The global cart outlives this test, so the type goes back to 0, the value under which the
    // cases above expect CART0.
    cart.Device_type = 0;
}

// ---- through the bus functions -------------------------------------------------

TEST_F(DecodeTest, FallbackLinesForEveryWidth) {
    // Every width falls back the same way. A read returns all ones and prints a tab-separated line
    // with the access and address. A write adds the value in hex, with as many digits as its
    // width. IGNORED targets and the SH-2 register range print nothing.
    con.capture_begin();
    EXPECT_EQ(mem.read1(4, 0x25D00010), 0xFF);
    EXPECT_EQ(mem.read2ba(0, 0x25F80000), 0xFFFF);
    EXPECT_EQ(mem.read4ba(5, 0x25FE0000), 0xFFFFFFFFu);
    mem.write1(0, 0x00100001, 0x5A);
    mem.write2ba(6, 0x25D00000, 0x0102);
    mem.write4ba(0, 0x25FE0010, 0x89ABCDEF);
    mem.write1(1, 0x00000000, 1);      // boot ROM: silent
    mem.write4ba(0, 0x40000010, 0xFFFF);
    mem.read1(1, 0xFFFFFE10);          // the SH-2's own registers: no bus line
    EXPECT_EQ(con.capture_end(),
              "\t<DEVICE>\tR1\t25D00010\n"
              "\t<DEVICE>\tR2\t25F80000\n"
              "\t<DEVICE>\tR4\t25FE0000\n"
              "\t<DEVICE>\tW1\t00100001\t5A\n"
              "\t<DEVICE>\tW2\t25D00000\t0102\n"
              "\t<DEVICE>\tW4\t25FE0010\t89ABCDEF\n");
}

// A word write at 0x21800000 latches sh2a's FRC into FICR, sets 0x80 in FTCSR and, because TIER
// has 0x80 set, raises 0x01000000 in ISR1. The requester number plays no part: requester 3 and
// requester 0 both latch.
TEST_F(DecodeTest, WordWriteLatchesInputCaptureWhateverTheRequester) {
    // Both processors start with FRC 0x1234, flags and requests cleared, and the capture interrupt
    // enabled, so any change shows which one each write reached.
    for (SH* sh : {&sh2a, &sh2b}) {
        sh->FRT_FRC = 0x1234;
        sh->FRT_FICR = 0;
        sh->FRT_FTCSR = 0;
        sh->FRT_TIER = 0x80;
        sh->ISR1 = 0;
    }
    mem.write2ba(3, 0x21800000, 0xFFFF);
    EXPECT_EQ(sh2a.FRT_FICR, 0x1234);
    EXPECT_EQ(sh2a.FRT_FTCSR.load(), 0x80);
    EXPECT_EQ(sh2a.ISR1.load(), 0x01000000u);
    // Each address latches one processor only.
    EXPECT_EQ(sh2b.FRT_FICR, 0);

    sh2b.FRT_TIER = 0;  // no interrupt request without the enable bit
    mem.write2ba(0, 0x01000000, 0);
    EXPECT_EQ(sh2b.FRT_FICR, 0x1234);
    EXPECT_EQ(sh2b.FRT_FTCSR.load(), 0x80);
    EXPECT_EQ(sh2b.ISR1.load(), 0u);

    // Cleared so that any capture by the long or byte write below would show.
    sh2a.FRT_FICR = 0;
    mem.write4ba(1, 0x21800000, 0);  // 32 bits: no capture
    mem.write1(1, 0x21800000, 0);    // 8 bits: no capture
    EXPECT_EQ(sh2a.FRT_FICR, 0);
}

// The decode applies only to unmapped addresses. A page mapped over a device window takes the
// access.
TEST_F(DecodeTest, MappedPageWinsOverDeviceWindow) {
    mem.write2ba(1, 0x25C80000, 0xABCD);  // the VDP1 frame buffer window is a mapped mirror
    EXPECT_EQ(MEMORY::be16(mem.vdp1_vram_addr() + 0x80000), 0xABCD);
    con.capture_begin();
    // Page 0x8000 covers 0x80000000. The long written there reads back at 0xDFFE0010, so that
    // address reaches the same page and not SCU_DSP.
    mem.mnew(0x8000);
    mem.write4ba(1, 0x80000010, 0x11223344);
    EXPECT_EQ(mem.read4ba(0, 0xDFFE0010), 0x11223344u);  // page, not the SCU DSP
    // Unmapped again for later tests. The empty capture shows that neither the write nor the read
    // printed a device line.
    mem.mdelete(0x8000);
    EXPECT_EQ(con.capture_end(), "");
}

}  // namespace
