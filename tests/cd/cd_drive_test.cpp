// The CD block's drive access against the image drive: the monitor's search, TOC,
// sector read and test read, the data port, and the drive address in the ini file.
#include <cstring>

#include "cd_fixture.h"

namespace cdtest {
namespace {

using CdDrive = CdFixture;

uint16_t data_port() { return mem.read2ba(1, 0x25898000); }

TEST_F(CdDrive, SectorReadFillsThePageAndTheDataPortServesIt) {
    start_with_image(write_iso("disc.iso", 8));
    cd.aspi_sector_read(3);
    for (uint32_t k = 0; k < 2048; k += 2)
        ASSERT_EQ(data_port(), uint16_t(user_byte(3, k) << 8 | user_byte(3, k + 1))) << k;

    // Get TOC rewinds the port; the poll before it left its position data at the start.
    command(0x0200);
    step();
    EXPECT_EQ(data_port(), 0x0015);  // reserved, audio status
    EXPECT_EQ(data_port(), 0x000C);  // data length
    EXPECT_EQ(data_port(), 0x0114);  // format, ADR/control
    for (int i = 3; i < 8; ++i) data_port();
    EXPECT_EQ(data_port(), uint16_t(user_byte(3, 16) << 8 | user_byte(3, 17)));
}

TEST_F(CdDrive, DataPortTracesEachWord) {
    start_with_image(write_iso("disc.iso", 8));
    cd.aspi_sector_read(1);
    sh2a.VSR = 0x0080;
    con.capture_begin();
    uint16_t w = data_port();
    EXPECT_EQ(con.capture_end(), "\tCD\tDTR\t>" + [&] {
        char t[8];
        std::snprintf(t, sizeof t, "%04X", unsigned(w));
        return std::string(t);
    }() + "\n");
    EXPECT_EQ(w, uint16_t(user_byte(1, 0) << 8 | user_byte(1, 1)));
}

TEST_F(CdDrive, SectorReadFromACueSheetGivesTheUserDataOfTheRawSector) {
    start_with_image(write_cue("mode2", 2));
    cd.aspi_sector_read(1);
    for (uint32_t k = 0; k < 2048; ++k) ASSERT_EQ(page()[k], user_byte(1, k)) << k;

    start_with_image(write_cue("disc"));
    cd.aspi_sector_read(2);
    for (uint32_t k = 0; k < 2048; ++k) ASSERT_EQ(page()[k], user_byte(2, k)) << k;

    // An audio block is no data: the page keeps what it had.
    std::memset(page(), 0x5A, 4096);
    cd.aspi_sector_read(5);
    EXPECT_EQ(page()[0], 0x5A);
    EXPECT_EQ(page()[2047], 0x5A);
}

TEST_F(CdDrive, TocListsEveryTrackAndTheLeadOut) {
    start_with_image(write_cue("disc"));
    con.capture_begin();
    cd.aspi_toc_view();
    EXPECT_EQ(con.capture_end(),
              "Track(01)\tADR/CTRL(14)\tAbs_ADDR(00000000)\n"
              "Track(02)\tADR/CTRL(10)\tAbs_ADDR(00000004)\n"
              "Track(AA)\tADR/CTRL(10)\tAbs_ADDR(00000007)\n");
    EXPECT_EQ(page()[0], 0x00);
    EXPECT_EQ(page()[1], 26);  // two tracks: length field 26, three lines
}

TEST_F(CdDrive, TocOfAnIsoIsOneDataTrack) {
    start_with_image(write_iso("disc.iso", 8));
    con.capture_begin();
    cd.aspi_toc_view();
    EXPECT_EQ(con.capture_end(),
              "Track(01)\tADR/CTRL(14)\tAbs_ADDR(00000000)\n"
              "Track(AA)\tADR/CTRL(14)\tAbs_ADDR(00000008)\n");
}

TEST_F(CdDrive, TocListingNeverReadsStalePageData) {
    start_with_image(path("missing.iso"));  // the drive has no disc: READ TOC fails
    std::memset(page(), 0xFF, 0x10000);     // a length field of 0xFFFF in the page
    con.capture_begin();
    cd.aspi_toc_view();
    EXPECT_EQ(con.capture_end(), "");
}

TEST_F(CdDrive, SearchListsAnsweringDevicesAndTakesTheFirstCdRom) {
    start_with_image(write_iso("disc.iso", 8), "ha=0\nid=0\nlun=0\n");  // no search at start
    cd.cCD_HA = 7;
    con.capture_begin();
    cd.aspi_device_serch();
    EXPECT_EQ(con.capture_end(), "HA=0 ID=0 LUN=0 Device=05\tUse current Device\n");
    EXPECT_EQ(cd.cCD_HA.load(), 0);
    EXPECT_EQ(cd.cCD_ID.load(), 0);
    EXPECT_EQ(cd.cCD_LUN.load(), 0);
}

TEST_F(CdDrive, SearchTakesNoDriveFromAFailedAnswer) {
    start_with_image(write_iso("disc.iso", 8), "ha=0\nid=0\nlun=0\n");
    page()[0] = 0x05;  // a CD-ROM device type left over in the page
    aspi_image_fail(0x12, 1);
    con.capture_begin();
    cd.aspi_device_serch();
    EXPECT_EQ(con.capture_end(), "HA=0 ID=0 LUN=0 Device=05\n");
    EXPECT_EQ(cd.cCD_HA.load(), 0xFF);
}

TEST_F(CdDrive, DriveAddressFromTheIniSkipsOrAsksForTheSearch) {
    struct Case {
        const char* keys;
        uint8_t ha, id, lun;
        bool searched;
    } cases[] = {
        {"", 0, 0, 0, true},
        {"ha=1\nid=2\nlun=0\n", 1, 2, 0, false},
        {"ha=1\nid=255\nlun=0\n", 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        std::string out = start_with_image(write_iso("disc.iso", 8), c.keys);
        EXPECT_EQ(out.find("Use current Device") != std::string::npos, c.searched) << c.keys;
        EXPECT_EQ(cd.cCD_HA.load(), c.ha) << c.keys;
        EXPECT_EQ(cd.cCD_ID.load(), c.id) << c.keys;
        EXPECT_EQ(cd.cCD_LUN.load(), c.lun) << c.keys;
    }
}

TEST_F(CdDrive, DriveAddressRoundTripsThroughTheIniInDecimal) {
    for (uint8_t v : {uint8_t(1), uint8_t(12), uint8_t(255)}) {
        start_with_image(write_iso("disc.iso", 8), "ha=0\nid=0\nlun=0\n");
        cd.cCD_HA = v;
        cd.cCD_ID = 2;
        cd.cCD_LUN = v == 255 ? 255 : 1;
        cd.release();
        EXPECT_EQ(profile_get_int("aspi", "ha", 0, szInifilePath), v);
        EXPECT_EQ(profile_get_string("aspi", "image", "", szInifilePath), path("disc.iso"));
        con.capture_begin();
        cd.init();
        std::string out = con.capture_end();
        if (v == 255) {
            EXPECT_EQ(out, "HA=0 ID=0 LUN=0 Device=05\tUse current Device\n");  // searched again
        } else {
            EXPECT_EQ(out, "");
            EXPECT_EQ(cd.cCD_HA.load(), v);
            EXPECT_EQ(cd.cCD_ID.load(), 2);
            EXPECT_EQ(cd.cCD_LUN.load(), 1);
        }
    }
}

TEST_F(CdDrive, TestReadLeavesThePageAlone) {
    start_with_image(write_iso("disc.iso", 8));
    std::memset(page(), 0x33, 64);
    con.capture_begin();
    cd.aspi_test();
    EXPECT_EQ(con.capture_end(), "");
    EXPECT_EQ(page()[1], 0x33);
}

TEST_F(CdDrive, ImageThatCannotBeReadIsNamedAndLeavesTheDriveEmpty) {
    write_file("lonely.cue", "FILE \"elsewhere.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
    std::string out = start_with_image(path("lonely.cue"));
    EXPECT_NE(out.find("<error>aspi image: " + path("lonely.cue")), std::string::npos) << out;
    EXPECT_NE(out.find("Use current Device"), std::string::npos);  // the drive is there, empty
    command(0x0000);
    step();
    EXPECT_EQ(cd.cr1.load(), 0x87FF);
}

// The real-drive path: only where the machine has a CD-ROM device.
TEST_F(CdDrive, RealDriveIsFoundByTheSearch) {
    bool any = false;
    for (int i = 0; i < 4; ++i) any = any || std::filesystem::exists("/dev/sr" + std::to_string(i));
    if (!any) GTEST_SKIP() << "no CD-ROM device (/dev/sr0-3) on this machine";
    aspi_use_real_drives = true;
    std::string out = start("");
    EXPECT_NE(out.find("Device=05\tUse current Device"), std::string::npos) << out;
    command(0x0000);
    step();
    uint16_t state = cd.cr1.load() & 0x7FFF;  // no disc, changed, or a position
    EXPECT_TRUE(state == 0x07FF || state == 0x02FF || (state & 0x00FF) == 0x00F3) << std::hex << state;
}

}  // namespace
}  // namespace cdtest

namespace cdtest {
namespace {

TEST_F(CdFixture, DataPortRunsOnPastThePageIntoWhatTheBusDecodes) {
    start_with_image(write_iso("disc.iso", 8));
    MEMORY::put16(page() + 0xFFFE, 0xBEEF);
    for (int i = 0; i < 0x7FFF; ++i) mem.read2ba(1, 0x25898000);
    EXPECT_EQ(mem.read2ba(1, 0x25898000), 0xBEEF);  // the last word of the page
    con.capture_begin();
    EXPECT_EQ(mem.read2ba(1, 0x25898000), 0xFFFF);
    EXPECT_EQ(con.capture_end(), "\t<DEVICE>\tR2\tE0000000\n");
    sh2a.VSR = 0x0080;  // traced, the port reads its word once for the line and once to hand out
    con.capture_begin();
    EXPECT_EQ(mem.read2ba(1, 0x25898000), 0xFFFF);
    EXPECT_EQ(con.capture_end(), "\t<DEVICE>\tR2\tE0000002\n\tCD\tDTR\t>FFFF\n\t<DEVICE>\tR2\tE0000002\n");
}

}  // namespace
}  // namespace cdtest
