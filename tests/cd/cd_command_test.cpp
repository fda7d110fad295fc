// The CD block's host registers and command interpreter, answered by the image drive.
#include <cstring>

#include "cd_fixture.h"

namespace cdtest {
namespace {

// Picks the drive state a table row sets up before its command; each value has one branch in the
// test body's switch.
enum class Disc { iso, none, changed, no_position, no_library, no_adapters };

// One table row: the four words written to the command registers, then what the command registers,
// flag word, ISR3 and ABUS_IAR must hold after a single step.
struct CommandCase {
    const char* name;
    Disc disc;
    // in[0..3] go through command() into CR1 to CR4; out is compared with regs() after the step.
    uint16_t in[4];
    uint16_t out[4];
    uint16_t hi_reg;
    // SetUp zeroes ISR3, so this value shows only the bits raised by set-up and the step.
    uint32_t isr3;
    // SetUp sets ABUS_IAR to all ones, so the expected value shows the cleared bits: 0xFFFFFFFE
    // clears bit 0, and 0xFFFFFFDE clears bits 0 and 5.
    uint32_t abus_iar;
};

// The image drive stands at block 0 of an 8-block ISO: data track 1, control 4, ADR 1,
// index 1, no audio status; so the poll answers 0x02F3, 0x4101, 0x0100, 0x0000.
const CommandCase COMMAND_CASES[] = {
    {"GetStatus", Disc::iso, {0x0000, 0, 0, 0}, {0x82F3, 0x4101, 0x0100, 0x0000}, 0x0001, 0x00010000, 0xFFFFFFFE},
    {"GetHardwareInfo", Disc::iso, {0x0100, 0, 0, 0}, {0x8200, 0x0002, 0x0000, 0x0400}, 0x0001, 0x00010000, 0xFFFFFFFE},
    // CR2: the first word the poll left in the transfer page (reserved, audio status 0x15).
    {"GetToc", Disc::iso, {0x0200, 0, 0, 0}, {0x42F3, 0x0015, 0x0000, 0x0000}, 0x0003, 0x00030000, 0xFFFFFFFE},
    {"Initialize", Disc::iso, {0x0400, 0, 0, 0}, {0x82F3, 0x4101, 0x0100, 0x0000}, 0x0041, 0x02010000, 0xFFFFFFFE},
    {"InitializeWithFlag", Disc::iso, {0x0401, 0, 0, 0}, {0x82F3, 0x4101, 0x0100, 0x0000}, 0x0041, 0x02010000, 0xFFFFFFFE},
    {"GetCurrentSubcode", Disc::iso, {0x2000, 0, 0, 0}, {0x82F3, 0x0100, 0x0000, 0x0010}, 0x0003, 0x00010000, 0xFFFFFFFE},
    {"AbortFile", Disc::iso, {0x7500, 0, 0, 0}, {0x82F3, 0x4101, 0x0100, 0x0000}, 0x0201, 0x02010000, 0xFFFFFFFE},
    {"UnknownWithParameter", Disc::iso, {0x0001, 1, 2, 3}, {0xFF00, 0, 0, 0}, 0x0001, 0x00010000, 0xFFFFFFFE},
    {"UnknownWord", Disc::iso, {0x6400, 1, 2, 3}, {0xFF00, 0, 0, 0}, 0x0001, 0x00010000, 0xFFFFFFFE},
    {"LoggedOnlyKeepsCommand", Disc::iso, {0x1000, 0x1111, 0x2222, 0x3333}, {0x1000, 0x1111, 0x2222, 0x3333}, 0x0000, 0x00010000, 0xFFFFFFFE},
    {"NoDisc", Disc::none, {0x0000, 0, 0, 0}, {0x87FF, 0xFFFF, 0xFFFF, 0xFFFF}, 0x0001, 0x00010000, 0xFFFFFFFE},
    {"NoDiscHardwareInfo", Disc::none, {0x0100, 0, 0, 0}, {0x8700, 0x0002, 0x0000, 0x0400}, 0x0001, 0x00010000, 0xFFFFFFFE},
    {"DiscChanged", Disc::changed, {0x0000, 0, 0, 0}, {0x82FF, 0xFFFF, 0xFFFF, 0xFFFF}, 0x0021, 0x00210000, 0xFFFFFFDE},
    // The drive is ready but its position request fails: the stale page is not used.
    {"PositionLost", Disc::no_position, {0x0000, 0, 0, 0}, {0x8000, 0xFFFF, 0xFFFF, 0xFFFF}, 0x0001, 0x00010000, 0xFFFFFFFE},
    {"NoLibrary", Disc::no_library, {0x0000, 0, 0, 0}, {0x8000, 0xFFFF, 0xFFFF, 0xFFFF}, 0x0001, 0x00010000, 0xFFFFFFFE},
    {"NoAdapters", Disc::no_adapters, {0x0000, 0, 0, 0}, {0x8000, 0xFFFF, 0xFFFF, 0xFFFF}, 0x0001, 0x00010000, 0xFFFFFFFE},
};

// Lets googletest print a failing row by its name instead of its raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// Each table row runs against a freshly set-up fixture.
class CdCommand : public CdFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CdCommand, AnswersInRegistersFlagsAndRequests) {
    const CommandCase& c = GetParam();
    switch (c.disc) {
    case Disc::iso: start_with_image(write_iso("disc.iso", 8)); break;
    case Disc::none: start_with_image(path("missing.iso")); break;
    case Disc::changed:
        start_with_image(write_iso("disc.iso", 8));
        // A second image inserted after set-up is what the DiscChanged row expects to see as
        // 0x82FF with flag word 0x0021.
        ASSERT_TRUE(aspi_image_insert(write_iso("other.iso", 4)));
        break;
    case Disc::no_position:
        start_with_image(write_iso("disc.iso", 8));
        // Fills the page's first 16 bytes with 0x11, so any use of this stale data would show in
        // CR2 to CR4 instead of the expected 0xFFFF words.
        std::memset(page(), 0x11, 16);
        aspi_image_fail(0x42, 1);
        break;
    case Disc::no_library:
        // Set before start so that set-up fails to load the library; the command must still be
        // answered, with CR1 0x8000.
        aspi_simulate_missing = true;
        EXPECT_EQ(start("[aspi]\nimage=x.iso\n"), "<error>load false WNASPI32\n");
        break;
    case Disc::no_adapters: EXPECT_EQ(start(""), "<error>Not found ASPI Adapters.\n"); break;
    }
    // step() with no argument passes 0 as the time-base value, so no log line is printed and the
    // empty string is expected.
    command(c.in[0], c.in[1], c.in[2], c.in[3]);
    EXPECT_EQ(step(), "");
    EXPECT_EQ(regs(), std::vector<uint16_t>(c.out, c.out + 4));
    EXPECT_EQ(cd.hi_reg.load(), c.hi_reg);
    EXPECT_EQ(sh2a.ISR3.load(), c.isr3);
    EXPECT_EQ(scu.ABUS_IAR.load(), c.abus_iar);
}

// The name generator gives each instance the row's name, so the row names must stay unique and be
// valid test names.
INSTANTIATE_TEST_SUITE_P(Table, CdCommand, ::testing::ValuesIn(COMMAND_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

using CdRegisters = CdFixture;

// After set-up the flag word is 0 and the mask is 0xFFFF; a step with no command written changes
// neither the command registers nor the interrupt state.
TEST_F(CdRegisters, StartValuesSpellCdBlockAndWaitForACommand) {
    EXPECT_EQ(start_with_image(write_iso("disc.iso", 8)), "HA=0 ID=0 LUN=0 Device=05\tUse current Device\n");
    EXPECT_EQ(mem.read2ba(1, 0x25890008), 0x0000);
    EXPECT_EQ(mem.read2ba(1, 0x2589000C), 0xFFFF);
    EXPECT_EQ(regs(), (std::vector<uint16_t>{0x0043, 0x4442, 0x4C4F, 0x434B}));
    EXPECT_EQ(mem.read2ba(2, 0x25890018), 0x0043);
    EXPECT_EQ(step(0x0080), "");  // 0x0043: nothing logged, changed or requested
    EXPECT_EQ(regs(), (std::vector<uint16_t>{0x0043, 0x4442, 0x4C4F, 0x434B}));
    EXPECT_EQ(sh2a.ISR3.load(), 0u);
    EXPECT_EQ(scu.ABUS_IAR.load(), 0xFFFFFFFFu);
}

// A flag write ANDs into hi_reg: 0x0623 & 0xFFFE gives 0x0622, and 0xFFFF leaves 0x0622 as it was.
TEST_F(CdRegisters, FlagWritesOnlyClearAndTraceUnderTheProcessorsSwitch) {
    start_with_image(write_iso("disc.iso", 8));
    cd.hi_reg = 0x0623;
    sh2a.VSR = 0x0080;
    con.capture_begin();
    mem.write2ba(1, 0x25890008, 0xFFFE);
    EXPECT_EQ(cd.hi_reg.load(), 0x0622);
    mem.write2ba(1, 0x25890008, 0xFFFF);  // no write sets a bit
    EXPECT_EQ(cd.hi_reg.load(), 0x0622);
    mem.write2ba(1, 0x2589000C, 0x1234);
    EXPECT_EQ(mem.read2ba(1, 0x2589000C), 0x1234);
    // Reads at offsets 0x0000 and 0x0004 answer 0xFFFF and trace as addr(...) lines.
    EXPECT_EQ(mem.read2ba(1, 0x25890000), 0xFFFF);
    EXPECT_EQ(mem.read2ba(1, 0x25890004), 0xFFFF);
    mem.write2ba(1, 0x25898000, 0x5555);
    mem.write2ba(1, 0x25890018, 0x0000);  // command registers write silently
    sh2a.VSR = 0;
    // With VSR bit 7 cleared this write prints nothing, so the capture holds exactly six lines.
    mem.write2ba(1, 0x25890002, 0x0000);  // no trace with bit 7 clear
    EXPECT_EQ(con.capture_end(),
              "\tCD\tHirq\t<FFFE (mask=FFFF)\n"
              "\tCD\tHirq\t<FFFF (mask=FFFF)\n"
              "\tCD\tHirq_mask\t<1234\n"
              "\tCD\taddr(0000)\t>0xffff\n"
              "\tCD\taddr(0004)\t>0xffff\n"
              "\tCD|t8000\t<0xffff\n");
    // The silent write of 0x0000 to CR1 above reached cr1.
    EXPECT_EQ(cd.cr1.load(), 0x0000);
}

// A command is logged only when the step's value has bit 7 set (0x0080, 0x00FF); with 0x0000 the
// same kind of step prints nothing.
TEST_F(CdRegisters, CommandLogIsOneLinePerRunUnderTheTimeBaseSwitch) {
    start_with_image(write_iso("disc.iso", 8));
    command(0x0000);
    EXPECT_EQ(step(0x0080), "CD(0x0000) Get Status > (82F3,4101,0100,0000) PC=06004000\n");
    command(0x0001, 1, 2, 3);
    // An unknown command is logged as CD_command with all four input words and the 0xFF00 answer.
    EXPECT_EQ(step(0x0080), "CD_command(0001,0001,0002,0003) > (FF00,0000,0000,0000) PC=06004000\n");
    command(0x4400, 0x0100, 0, 0);
    EXPECT_EQ(step(0x00FF), "CD(0x4400) Set Filter Mode > (4400,0100,0000,0000) PC=06004000\n");
    command(0x0200);
    EXPECT_EQ(step(0x0000), "");
}

// Command 0x1000 is only logged, never answered: every step logs it again, raises ISR3 0x00010000
// and leaves hi_reg at 0. ISR3 is zeroed on each pass, so each check covers that step alone.
TEST_F(CdRegisters, LoggedOnlyCommandRunsAgainEveryPeriod) {
    start_with_image(write_iso("disc.iso", 8));
    command(0x1000, 0x0102, 0x0304, 0x0506);
    for (int i = 0; i < 3; ++i) {
        sh2a.ISR3 = 0;
        EXPECT_EQ(step(0x0080), "CD(0x1000) Play Disk > (1000,0102,0304,0506) PC=06004000\n");
        EXPECT_EQ(sh2a.ISR3.load(), 0x00010000u);
        EXPECT_EQ(cd.hi_reg.load(), 0x0000);
    }
}

// The step after an answered command produces a report instead: CR1 changes from 0x82F3 to 0x22F3,
// the flag word becomes 0x0401 and ISR3 becomes 0x04000000.
TEST_F(CdRegisters, PeriodicReportFollowsAnAnsweredCommand) {
    start_with_image(write_iso("disc.iso", 8));
    command(0x0000);
    step();
    EXPECT_EQ(cd.cr1.load(), 0x82F3);
    sh2a.ISR3 = 0;
    EXPECT_EQ(step(0x0080), "");  // the report logs nothing
    EXPECT_EQ(regs(), (std::vector<uint16_t>{0x22F3, 0x4101, 0x0100, 0x0000}));
    EXPECT_EQ(cd.hi_reg.load(), 0x0401);
    EXPECT_EQ(sh2a.ISR3.load(), 0x04000000u);
}

// Without the library the command registers start at zero; the first step answers like Get Status
// with 0x8000, and later steps give the 0xA000 report.
TEST_F(CdRegisters, WithoutLibraryTheFirstStepIsGetStatusAndReportsFollow) {
    aspi_simulate_missing = true;
    start("");
    EXPECT_EQ(regs(), (std::vector<uint16_t>{0, 0, 0, 0}));
    step();
    EXPECT_EQ(regs(), (std::vector<uint16_t>{0x8000, 0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(cd.hi_reg.load(), 0x0001);
    step();
    step();
    EXPECT_EQ(regs(), (std::vector<uint16_t>{0xA000, 0xFFFF, 0xFFFF, 0xFFFF}));
    // cCD_HA stays 0xFF because no search ran.
    con.capture_begin();  // every drive command returns at once, printing nothing
    cd.aspi_device_serch();
    cd.aspi_toc_view();
    cd.aspi_sector_read(0);
    cd.aspi_test();
    EXPECT_EQ(con.capture_end(), "");
    EXPECT_EQ(cd.cCD_HA.load(), 0xFF);
}

TEST_F(CdRegisters, PositionAndPlayStateReachTheStatusWords) {
    // A sparse image of 0x1300 blocks makes block 0x1234 readable without writing its data; the
    // read moves the drive, and CR4 then carries 0x1234.
    start_with_image(write_iso("big.iso", 0x1300, true));
    cd.aspi_sector_read(0x1234);  // the drive now stands at block 0x1234
    command(0x0000);
    step();
    EXPECT_EQ(regs(), (std::vector<uint16_t>{0x82F3, 0x4101, 0x0100, 0x1234}));
}

// Sends a command without data to the drive at 0/0/0.
uint8_t send_plain(std::initializer_list<uint8_t> cdb) {
    SRB_ExecSCSICmd srb{};
    srb.SRB_Cmd = SC_EXEC_SCSI_CMD;
    srb.SRB_SenseLen = SENSE_LEN;
    srb.SRB_CDBLen = 10;
    std::copy(cdb.begin(), cdb.end(), srb.CDBByte);
    return uint8_t(aspi_send_command(&srb));
}

TEST_F(CdRegisters, AudioPlayAndPauseShowInTheStatusWord) {
    start_with_image(write_cue("disc"));
    // While playing, CR1 reads 0x83F3 instead of the data disc's 0x82F3, and CR4 carries block 5.
    ASSERT_EQ(send_plain({0x45, 0, 0, 0, 0, 5, 0, 0, 2, 0}), SS_COMP);  // play from block 5
    command(0x0000);
    step();
    EXPECT_EQ(regs(), (std::vector<uint16_t>{0x83F3, 0x0102, 0x0100, 0x0005}));
    // After the pause, CR1 reads 0x81F3.
    ASSERT_EQ(send_plain({0x4B, 0, 0, 0, 0, 0, 0, 0, 0, 0}), SS_COMP);  // pause
    command(0x0000);
    step();
    EXPECT_EQ(cd.cr1.load(), 0x81F3);
}

// The status dump prints the flag word, the mask, VSR and all four command registers as set-up
// left them.
TEST_F(CdRegisters, StatusDumpShowsFlagsMaskAndCommandRegisters) {
    start_with_image(write_iso("disc.iso", 8));
    con.capture_begin();
    cd.status();
    EXPECT_EQ(con.capture_end(),
              "<CD-Block Status>\nHI_REG=0000 HI_MASK=FFFF VSR=0000\nCR=(0043,4442,4C4F,434B)\n");
}

}  // namespace
}  // namespace cdtest
