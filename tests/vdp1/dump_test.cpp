// VDP1 command dumps: the record view and the table list, line for line.
#include "vdp1_fixture.h"

using Vdp1Dump = Vdp1Test;

namespace {

// Returns what command_view printed, taken from the console capture, so a test can compare the
// record view line for line.
std::string view(uint32_t addr) {
    con.capture_begin();
    vdp1.command_view(addr);
    return con.capture_end();
}

// Captures what disp_status prints. The tests below show that it also raises the sprite-end
// request when its walk meets an end command, and stays silent when the list stops without one.
std::string list() {
    con.capture_begin();
    vdp1.disp_status();
    return con.capture_end();
}

}  // namespace

TEST_F(Vdp1Dump, NormalSpriteRecordFromAnAddressInsideIt) {
    // LNK, COLR, SRCA and GRDA are printed with a byte address that is eight times the word: 0123
    // gives 00918 and 0456 gives 022B0. SIZE's high byte counts the width in units of 8 (0A gives
    // 0050), and its low byte is the height as it stands.
    put(0x20, Cmd{.ctrl = 0x0030, .lnk = 0x0123, .pmod = 0x0088, .colr = 0x0456, .srca = 0x0789, .size = 0x0A10,
                  .xa = 0xFFF0, .ya = 0x0810, .grda = 0x0ABC});
    // Address 25 lies inside the record at 20, so the view starts at 00020. Bits above bit 10 of a
    // coordinate do not show: YA 0810 is printed as 0010.
    EXPECT_EQ(view(0x25),
              "ADDR=00020\t0030,0123,0088,0456,0789,0A10,FFF0,0810,\n"
              "\t\t0000,0000,0000,0000,0000,0000,0ABC,0000,\n"
              "Normal Sprite Draw\n"
              "<CTRL> END=x JP=J_next Dir=VH\n"
              "<LNK > =0123 addr(00918)\n"
              "<PMOD> MON:x,HSS:x,Pclp:x,Clip:x,Cmod:x,Mesh:x,ECD:o,SPD:x,CM: 16c-lut ,CC:0\n"
              "<COLR> =0456 addr(022B0)\n"
              "<SRCA> =0789 addr(03C48)\n"
              "<SIZE> X:0050,Y:0010\n"
              "<A   > X:FFF0,Y:0010\n"
              "<GRDA> =0ABC addr(055E0)\n");
}

TEST_F(Vdp1Dump, ScaledSpriteRecordShowsHeightTimesEightAndVertexC) {
    // SIZE 0203 shows Y:0018, the height 3 times eight; the normal sprite above shows its height
    // unscaled. The coordinates print 4005 as F805 and 0FFF as 07FF, both in A and in C.
    put(0x7FFE0, Cmd{.ctrl = 0x2011, .pmod = 0x9F2D, .size = 0x0203, .xa = 0x4005, .ya = 0x0FFF, .xb = 0x1111,
                     .xc = 0x4005, .yc = 0x0123});
    // The masked address is rounded down to the start of its 32-byte record, which gives 7FFE0,
    // the last record of the table area.
    EXPECT_EQ(view(0x25FFFFF),  // only the table area's bits of the address count
              "ADDR=7FFE0\t2011,0000,9F2D,0000,0000,0203,4005,0FFF,\n"
              "\t\t1111,0000,4005,0123,0000,0000,0000,0000,\n"
              "Scalable Sprite Draw\n"
              "<CTRL> END=x JP=J_call Dir=-H\n"
              "<LNK > =0000 addr(00000)\n"
              "<PMOD> MON:o,HSS:o,Pclp:o,Clip:o,Cmod:o,Mesh:o,ECD:x,SPD:x,CM:15bit-rbg,CC:5\n"
              "<COLR> =0000 addr(00000)\n"
              "<SRCA> =0000 addr(00000)\n"
              "<SIZE> X:0010,Y:0018\n"
              "<A   > X:F805,Y:07FF\n"
              "<C   > X:F805,Y:0123\n"
              "<GRDA> =0000 addr(00000)\n");
}

TEST_F(Vdp1Dump, ClippingAndLocalRecordsAndOtherKinds) {
    struct Case {
        Cmd cmd;
        const char* body;  // after the address and raw lines
    };
    // Kinds 8, 9 and A print their own fields. Kinds 4, 2 and F print nothing after the raw lines,
    // whatever PMOD holds. The JP name follows bits 14-12 of CTRL, e.g. 7 gives s_ret and C gives
    // s_next, and END follows bit 15.
    const Case cases[] = {
        {Cmd{.ctrl = 0x7008, .lnk = 0xFFFF, .xa = 1, .ya = 2, .xc = 0x13F, .yc = 0xDF},
         "Set User Clipping Area\n<CTRL> END=x JP=s_ret  Dir=--\n<LNK > =FFFF addr(7FFF8)\n"
         "<A   > X:0001,Y:0002\n<C   > X:013F,Y:00DF\n"},
        {Cmd{.ctrl = 0xC029, .xa = 7, .xc = 0x4001, .yc = 0xBFFF},
         "Set System Clipping Area\n<CTRL> END=o JP=s_next Dir=V-\n<LNK > =0000 addr(00000)\n"
         "<C   > X:F801,Y:07FF\n"},
        {Cmd{.ctrl = 0x100A, .lnk = 4, .xa = 0x0010, .ya = 0xFFF0, .xc = 9, .yc = 9},
         "Set Relative Axis\n<CTRL> END=x JP=J_asgn Dir=--\n<LNK > =0004 addr(00020)\n"
         "<A   > X:0010,Y:FFF0\n<C   > X:0009,Y:0009\n"},
        {Cmd{.ctrl = 0x0004, .pmod = 0xFFFF}, ""},
        {Cmd{.ctrl = 0x0002}, ""},
        {Cmd{.ctrl = 0x000F}, ""},
    };
    for (const Case& c : cases) {
        put(0x40, c.cmd);
        const std::string out = view(0x40);
        // The body begins after the newline that closes the second raw line, so the code finds the
        // tab-tab that opens that line and then its newline.
        const size_t body = out.find('\n', out.find("\n\t\t") + 3) + 1;
        // The record at 40 is always viewed from its own address, so the first line must open with
        // that address and a tab.
        EXPECT_EQ(out.substr(0, 11), "ADDR=00040\t");
        EXPECT_EQ(out.substr(body), c.body) << std::hex << c.cmd.ctrl;
    }
}

TEST_F(Vdp1Dump, ColourModeNames) {
    const char* names[8] = {" 16c-bank", " 16c-lut ", " 64c-bank", "128c-bank",
                            "256c-bank", "15bit-rbg", "-- N/A --", "-- N/A --"};
    for (int m = 0; m < 8; ++m) {
        // PMOD bits 5-3 pick the colour mode name and bits 2-0 show as CC. So m << 3 | 7 checks
        // each of the eight names with CC:7, and modes 6 and 7 share the N/A name.
        put(0, Cmd{.pmod = uint16_t(m << 3 | 7)});
        EXPECT_NE(view(0).find(std::string(",CM:") + names[m] + ",CC:7\n"), std::string::npos) << m;
    }
}

TEST_F(Vdp1Dump, TableListFollowsTheJumps) {
    put(0x000, Cmd{.ctrl = 0x000A, .xa = 0x0010, .ya = 0x0FF0});
    put(0x020, Cmd{.ctrl = 0x0008, .xa = 1, .ya = 2, .xc = 0x13F, .yc = 0xDF});
    put(0x040, Cmd{.ctrl = 0x0009, .xc = 0x13F, .yc = 0xDF});
    put(0x060, Cmd{.ctrl = 0x1000, .lnk = 0x100 / 8, .srca = 0x0200, .size = 0x3F10, .xa = 0x0085, .ya = 0x00FF});
    put(0x080, Cmd{.ctrl = 0x0001});  // jumped over
    put(0x100, Cmd{.ctrl = 0x2004, .lnk = 0x200 / 8, .pmod = 0x00C0, .colr = 0x7C1F, .xa = 1, .ya = 2, .xb = 3,
                   .yb = 4, .xc = 5, .yc = 6, .xd = 7, .yd = 8});
    put(0x120, Cmd{.ctrl = 0x0006});
    put(0x140, Cmd{.ctrl = 0x0002});
    put(0x160, Cmd{.ctrl = 0x0001});
    put(0x180, Cmd{.ctrl = 0x0003});
    put(0x1A0, Cmd{.ctrl = 0x8000});
    put(0x1C0, Cmd{.ctrl = 0x0006});  // after the end
    put(0x200, Cmd{.ctrl = 0x4001});  // skipped
    put(0x220, Cmd{.ctrl = 0x8001});  // an end with kind bits: not the end
    put(0x240, Cmd{.ctrl = 0xC000});  // a skipped end: not the end
    put(0x260, Cmd{.ctrl = 0x3005});  // back after the call
    // Every source is masked. The list raises the request anyway; the walk tests show that
    // command_exec holds it back under the same mask.
    scu.INTC_IMR.store(0xFFFF);
    // The walk: 000, 020, 040, then 060 jumps to 100 and so passes over 080. At 100 a call goes to
    // 200, which is skipped and not listed. 220 is listed, and the skipped end at 240 is passed
    // over. 260 returns to 120, the record after the call. From there the list runs on to the end
    // at 1A0, and 1C0 is never reached. COLR 7C1F prints R:F8 and B:F8 because red and blue are
    // both 31, shifted left by 3.
    EXPECT_EQ(list(),
              "00000\tSet Local\n\t\tA(0010,0FF0)\n"
              "00020\tSet User Clipping\n\t\tA(0001,0002)-C(013F,00DF)\n"
              "00040\tSet System Clipping\n\t\tC(013F,00DF)\n"
              "00060\tNormal Sprite Draw\n\t\tSRCA(0200)\n\t\tSIZE(18,10)\n\t\tA(0005,007F)\n"
              "00100\tPolygon Draw\n\t\tPMOD(00C0)\n\t\tCOLR(R:F8,G:00,B:F8)\n"
              "\t\tA(0001,0002)-B(0003,0004)-C(0005,0006)-D(0007,0008)\n"
              "00220\tN/A\n"
              "00260\tPolyline Draw\n"
              "00120\tLine Draw\n"
              "00140\tDistorted Sprite Draw\n"
              "00160\tScaled Sprite Draw\n"
              "00180\tN/A\n"
              "001A0\tDraw end command\n");
    EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd);  // whatever the mask
}

TEST_F(Vdp1Dump, TableThatBeginsWithAnEnd) {
    // An end command in the first record is listed on its own and still raises the request.
    end_at(0);
    scu.INTC_IMR.store(0xFFFF);
    EXPECT_EQ(list(), "00000\tDraw end command\n");
    EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd);
}

TEST_F(Vdp1Dump, ListsThatNeverEndStop) {
    struct Case {
        std::vector<std::pair<uint32_t, Cmd>> table;
        const char* out;
    };
    // None of these tables reaches an end command. The list stops, prints only the records it
    // walked, and raises no request. A record that is skipped and jumps to itself prints nothing
    // at all.
    const Case cases[] = {
        {{{0x00, Cmd{.ctrl = 0x5000}}}, ""},                                   // skipped, jumps to itself
        {{{0x00, Cmd{.ctrl = 0x3006}}, {0x20, Cmd{.ctrl = 0x0006}}}, "00000\tLine Draw\n"},  // return, no call
        {{{0x00, Cmd{.ctrl = 0x1003, .lnk = 0x7FFE0 / 8}}, {0x7FFE0, Cmd{.ctrl = 0x0005}}},
         "00000\tN/A\n7FFE0\tPolyline Draw\n"},  // runs off the table area
    };
    for (const Case& c : cases) {
        // The table area is cleared between cases, so no case can walk into records from an
        // earlier one.
        std::memset(vdp1.VRAM, 0, 0x80000);
        for (const auto& [a, cmd] : c.table) put(a, cmd);
        sh2a.ISR2.store(0);
        EXPECT_EQ(list(), c.out);
        EXPECT_EQ(sh2a.ISR2.load(), 0u);
    }
}
