// Disc images as the CD block reads them: the same small data disc written as an ISO
// and as CUE sheets of every sector layout, one file or two; sheets that are refused
// with their console line; and sectors that cannot be read.
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "cd_fixture.h"

namespace cdtest {
namespace {

// Twenty 2048-byte blocks include block 16, where the volume descriptor is checked. They also put
// the lead-out of a one-track disc at 0x14, as DATA_TOC lists.
constexpr uint32_t DATA_BLOCKS = 20;

// Writes each case's image files into the fixture's directory and reads the drive's table of
// contents back through the console.
class DiscImages : public CdFixture {
protected:
    // The data track in one file, each block written the way the track mode stores it.
    void write_data(const char* name, const std::string& mode) const {
        // append_file adds to a file that is already there, so the tests empty the directory
        // before each image is written.
        for (uint32_t lba = 0; lba < DATA_BLOCKS; ++lba) {
            std::vector<uint8_t> user = disc_block(lba);
            if (mode == "MODE1/2048") {
                // In the 2048 layout the user bytes are the whole stored block, the same as in an
                // ISO.
                append_file(name, user);
                continue;
            }
            // mode[4] is the digit after "MODE", so "MODE1/2352" gives 1 and "MODE2/2336" gives 2.
            // raw_sector gets that number together with the block's user bytes.
            std::vector<uint8_t> raw = raw_sector(lba, mode[4] - '0', user);
            // The 2336-byte layout stores a sector without its first 16 bytes, which in a raw CD
            // sector are the 12 sync bytes and the 4 header bytes.
            if (mode == "MODE2/2336") raw.erase(raw.begin(), raw.begin() + 16);
            append_file(name, raw);
        }
    }

    // The data track alone in data.bin.
    std::string one_file(const std::string& mode) const {
        write_data("data.bin", mode);
        // The sheet names data.bin beside itself, and its one track starts at the file's first
        // block.
        write_file("disc.cue", "FILE \"data.bin\" BINARY\n  TRACK 01 " + mode + "\n    INDEX 01 00:00:00\n");
        return path("disc.cue");
    }

    // The most common layout of a dumped disc: a data BIN and an audio BIN whose first
    // two sectors are the audio track's gap.
    std::string two_files() const {
        write_data("data.bin", "MODE1/2352");
        // Twelve sectors of 0x11. With INDEX 01 at 00:00:02, track 02 starts at 20 + 2 = 22 (0x16)
        // and the lead-out at 20 + 12 = 32 (0x20), as the two-file case expects.
        append_file("audio.bin", std::vector<uint8_t>(12 * 2352, 0x11));
        write_file("disc.cue",
                   "FILE \"data.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                   "FILE \"audio.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:00:02\n");
        return path("disc.cue");
    }

    std::string toc_listing() {
        // The listing is printed to the console, so it is captured between these two calls and
        // returned as text.
        con.capture_begin();
        cd.aspi_toc_view();
        return con.capture_end();
    }
};

// Track 01 starts at block 0 and the lead-out AA at 0x14, just past the 20 data blocks. Data
// tracks here list ADR/CTRL 14 and the audio track lists 10.
const char* const DATA_TOC =
    "Track(01)\tADR/CTRL(14)\tAbs_ADDR(00000000)\n"
    "Track(AA)\tADR/CTRL(14)\tAbs_ADDR(00000014)\n";

TEST_F(DiscImages, EveryLayoutGivesTheSameVolumeDescriptorAndTableOfContents) {
    // Each case writes its image, returns the path to start the drive with, and carries the
    // listing expected of it. Every case except the two-file one shares DATA_TOC.
    struct Case {
        const char* name;
        std::function<std::string()> write;
        std::string toc;
    } cases[] = {
        {"ISO",
         [this] {
             for (uint32_t lba = 0; lba < DATA_BLOCKS; ++lba) append_file("disc.iso", disc_block(lba));
             return path("disc.iso");
         },
         DATA_TOC},
        {"MODE1/2048", [this] { return one_file("MODE1/2048"); }, DATA_TOC},
        {"MODE1/2352", [this] { return one_file("MODE1/2352"); }, DATA_TOC},
        {"MODE2/2336", [this] { return one_file("MODE2/2336"); }, DATA_TOC},
        {"MODE2/2352", [this] { return one_file("MODE2/2352"); }, DATA_TOC},
        {"data BIN and audio BIN", [this] { return two_files(); },
         "Track(01)\tADR/CTRL(14)\tAbs_ADDR(00000000)\n"
         "Track(02)\tADR/CTRL(10)\tAbs_ADDR(00000016)\n"
         "Track(AA)\tADR/CTRL(10)\tAbs_ADDR(00000020)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an emptied directory that keeps only torvane.ini. Otherwise
        // append_file would add this case's blocks after the previous case's data.bin.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename() != "torvane.ini") std::filesystem::remove(e.path());
        // An empty return means the image was taken with no console line. The ini lines set ha, id
        // and lun to 0.
        EXPECT_EQ(start_with_image(c.write(), "ha=0\nid=0\nlun=0\n"), "");
        EXPECT_EQ(toc_listing(), c.toc);

        // Block 0x10 (block 16) must begin with the ISO 9660 primary volume descriptor head: type
        // 1, "CD001", version 1.
        cd.aspi_sector_read(0x10);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(page()), 7), std::string("\x01" "CD001\x01"));
        // Each block's 2048 bytes in the page must equal what was written, whatever the layout
        // stored around them. ASSERT stops at the first block that differs.
        for (uint32_t lba = 0; lba < DATA_BLOCKS; ++lba) {
            cd.aspi_sector_read(lba);
            ASSERT_EQ(std::vector<uint8_t>(page(), page() + 2048), disc_block(lba)) << "block " << lba;
        }
        // Released so that the next case's start_with_image opens its own image.
        cd.release();
    }
}

TEST_F(DiscImages, RefusedSheetsNameTheirFaultOnOneLineAndLeaveTheDriveEmpty) {
    // Used to make a.bin 4 * 2352 + 100 = 9508 bytes, which the sheet check refuses as not a whole
    // number of sectors.
    const std::string bin4(4 * 2352, '\0');  // four raw sectors
    const std::string track1 = "FILE a.bin BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n";
    struct Case {
        std::string sheet;                 // text of disc.cue ("" for an empty file)
        std::string message;               // after "<error>aspi image: "; {dir} = the case's directory
        const char* image = "disc.cue";    // the ini's image
        // The default four sectors are blocks 0 to 3, so INDEX 01 00:00:04 lies past them. POSTGAP
        // 99:59:74 is 99 * 4500 + 59 * 75 + 74 = 449999 frames, and with these 4 blocks that gives
        // the 450003 in its message.
        std::string bin = std::string(4 * 2352, '\0');  // a.bin
    } cases[] = {
        {"", "{dir}disc.cue is empty"},
        {"\r\n  \t\n", "{dir}disc.cue is empty"},
        {"REM GENRE Game\nTITLE \"x\"\n", "{dir}disc.cue lists no tracks"},
        {"FILE a.bin BINARY\n", "{dir}disc.cue line 1: FILE a.bin has no TRACK"},
        {"", "cannot open {dir}none.cue", "none.cue"},
        {"", "{dir}folder.cue is a directory, not a regular file: not opened", "folder.cue"},
        {"", "{dir}pipe.iso is a FIFO, not a regular file: not opened", "pipe.iso"},
        {"FILE pipe.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n",
         "{dir}pipe.bin is a FIFO, not a regular file: not opened"},
        {"FILE a.bin BINARY\n  TRACK 4294967297 MODE1/2352\n",
         "{dir}disc.cue line 2: TRACK 4294967297 is not a number from 1 to 99"},
        {"FILE a.bin BINARY\n  TRACK 00 AUDIO\n", "{dir}disc.cue line 2: TRACK 00 is not a number from 1 to 99"},
        {"FILE a.bin BINARY\n  TRACK 100 AUDIO\n", "{dir}disc.cue line 2: TRACK 100 is not a number from 1 to 99"},
        {"FILE a.bin BINARY\n  TRACK -1 AUDIO\n", "{dir}disc.cue line 2: TRACK -1 is not a number from 1 to 99"},
        {"FILE a.bin BINARY\n  TRACK 02 AUDIO\n", "{dir}disc.cue line 2: the first track is 02, not 01"},
        {track1 + "  TRACK 03 AUDIO\n", "{dir}disc.cue line 4: track 03 follows track 01"},
        {track1 + "  TRACK 01 AUDIO\n", "{dir}disc.cue line 4: track 01 follows track 01"},
        {track1 + "  TRACK 02 AUDIO\n    INDEX 01 00:00:03\n  TRACK 03 AUDIO\n    INDEX 01 00:00:02\n",
         "{dir}disc.cue line 7: track 03 starts at 00:00:02, not after track 02 at 00:00:03"},
        {track1 + "  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n",
         "{dir}disc.cue line 5: track 02 starts at 00:00:00, not after track 01 at 00:00:00"},
        {"FILE a.bin BINARY\n  TRACK 01 MODE1/2336\n",
         "{dir}disc.cue line 2: track mode MODE1/2336 is not read (AUDIO, MODE1/2048, MODE1/2352, "
         "MODE2/2336, MODE2/2352)"},
        {"FILE a.bin WAVE\n", "{dir}disc.cue line 1: file type WAVE is not read (BINARY or MOTOROLA)"},
        {"FILE a.bin\n", "{dir}disc.cue line 1: FILE takes a file name and a type (BINARY or MOTOROLA)"},
        {"FILE \"a.bin BINARY\n", "{dir}disc.cue line 1: a quote is not closed"},
        {"TRACK 01 AUDIO\n", "{dir}disc.cue line 1: TRACK comes before any FILE"},
        {"FILE a.bin BINARY\n  INDEX 01 00:00:00\n", "{dir}disc.cue line 2: INDEX comes before any TRACK"},
        {"FILE a.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:60:00\n",
         "{dir}disc.cue line 3: 00:60:00 is not a time mm:ss:ff"},
        {"FILE a.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:75\n",
         "{dir}disc.cue line 3: 00:00:75 is not a time mm:ss:ff"},
        {"FILE a.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 0:0\n", "{dir}disc.cue line 3: 0:0 is not a time mm:ss:ff"},
        {"FILE a.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 100 00:00:00\n",
         "{dir}disc.cue line 3: INDEX 100 is not a number from 0 to 99"},
        {"FILE a.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 02 00:00:00\n",
         "{dir}disc.cue line 3: track 01 starts with INDEX 02, not 00 or 01"},
        {"FILE a.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n    INDEX 00 00:00:00\n",
         "{dir}disc.cue line 4: INDEX 00 follows INDEX 01"},
        {"FILE a.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 00 00:00:03\n    INDEX 01 00:00:01\n",
         "{dir}disc.cue line 4: INDEX 01 at 00:00:01 lies before INDEX 00 at 00:00:03"},
        {"FILE a.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 00 00:00:00\n  TRACK 02 AUDIO\n",
         "{dir}disc.cue line 2: track 01 has no INDEX 01"},
        {"FILE a.bin BINARY\n  TRACK 01 AUDIO\n    INDX 01 00:00:00\n", "{dir}disc.cue line 3: unknown command INDX"},
        {"\x01\x02\x03\n", "{dir}disc.cue line 1: unknown command ???"},
        {"FILE a.bin BINARY\n  TRACK 01 AUDIO\n    PREGAP 00:00:01\n    PREGAP 00:00:01\n",
         "{dir}disc.cue line 4: PREGAP given twice"},
        {"FILE a.bin BINARY\n  TRACK 01 AUDIO\n    FLAGS DCP COPY\n",
         "{dir}disc.cue line 3: FLAGS COPY is not DCP, 4CH, PRE or SCMS"},
        {"FILE missing.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n",
         "{dir}disc.cue needs its track data in {dir}missing.bin"},
        {track1, "{dir}disc.cue: {dir}a.bin is 9508 bytes, not a whole number of 2352-byte sectors",
         "disc.cue", bin4 + std::string(100, '\0')},
        {track1, "{dir}disc.cue: track 1 lies outside the data", "disc.cue", ""},
        {"FILE a.bin BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:04\n",
         "{dir}disc.cue: track 1 lies outside the data"},
        {track1 + "  TRACK 02 MODE1/2352\n    INDEX 01 00:00:05\n",
         "{dir}disc.cue: track 2 lies outside the data"},
        {track1 + "    POSTGAP 99:59:74\n", "{dir}disc.cue: 450003 blocks, longer than a CD"},
        {"", "{dir}lone.bin has no CUE sheet", "lone.bin"},
        {"", "{dir}empty.iso is no CD image (0 bytes)", "empty.iso"},
    };
    // Each case gets its own caseN directory, so a FIFO or folder made for one case never clashes
    // with the next case's mkfifo or create_directory.
    int n = 0;
    for (const Case& c : cases) {
        const std::string sub = "case" + std::to_string(++n);
        std::filesystem::create_directory(dir / sub);
        // The trailing slash lets "{dir}disc.cue" become a full path once {dir} is replaced.
        const std::string at = (dir / sub).string() + "/";
        // Every case gets the same files, whatever its image: the sheet (an empty file when it is
        // ""), a.bin, a lone.bin with the same bytes, a 0-byte empty.iso, a folder.cue directory
        // and two FIFOs. none.cue and missing.bin are never made.
        std::ofstream(at + "disc.cue", std::ios::binary) << c.sheet;
        std::ofstream(at + "a.bin", std::ios::binary) << c.bin;
        std::ofstream(at + "lone.bin", std::ios::binary) << c.bin;
        std::ofstream(at + "empty.iso", std::ios::binary);
        std::filesystem::create_directory(at + "folder.cue");
        mkfifo((at + "pipe.iso").c_str(), 0600);  // a FIFO would block an open that waits
        mkfifo((at + "pipe.bin").c_str(), 0600);
        std::string expected = "<error>aspi image: " + c.message + "\n";
        // Each pass replaces the first {dir} still left. A message with two, such as the 9508-byte
        // one, gets the case directory in both places.
        for (size_t p; (p = expected.find("{dir}")) != std::string::npos;) expected.replace(p, 5, at);

        // The ini names a file in the case's own directory, disc.cue unless the case gives
        // another.
        std::string out = start_with_image(at + c.image, "ha=0\nid=0\nlun=0\n");
        EXPECT_EQ(out, expected) << "sheet:\n" << c.sheet;
        command(0x0000);  // Get Status: the drive is there without a disc
        step();
        // Every refused image must leave the same CR1 value, 0x87FF, after the status command.
        EXPECT_EQ(cd.cr1.load(), 0x87FF) << c.message;
        // Released so the next case can start the drive again with another image.
        cd.release();
    }
}

TEST_F(DiscImages, ASectorTheFileCannotGiveFailsTheReadAndLeavesThePageAlone) {
    // keep_bytes cuts each file at block 17. The ISO keeps blocks 0 to 16 plus 100 bytes of 17.
    // The 2048 layout keeps exactly blocks 0 to 16. The 2352 layout keeps only block 17's first 16
    // bytes. Block 19 is gone in every case.
    struct Case {
        const char* name;
        std::function<std::string()> write;
        const char* file;
        uint32_t keep_bytes;  // what is left of the file after it was opened
    } cases[] = {
        {"ISO", [this] {
             for (uint32_t lba = 0; lba < DATA_BLOCKS; ++lba) append_file("disc.iso", disc_block(lba));
             return path("disc.iso");
         }, "disc.iso", 17 * 2048 + 100},
        {"MODE1/2048", [this] { return one_file("MODE1/2048"); }, "data.bin", 17 * 2048},
        {"MODE1/2352", [this] { return one_file("MODE1/2352"); }, "data.bin", 17 * 2352 + 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As in the first test, only torvane.ini is kept, so the appended image starts empty.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename() != "torvane.ini") std::filesystem::remove(e.path());
        start_with_image(c.write(), "ha=0\nid=0\nlun=0\n");
        // The file is truncated only after start_with_image, so the drive was started on the whole
        // file and the reads then meet the shortened one.
        std::filesystem::resize_file(path(c.file), c.keep_bytes);

        cd.aspi_sector_read(16);  // still whole in the file
        EXPECT_EQ(std::vector<uint8_t>(page(), page() + 2048), disc_block(16));
        // Block 17 is cut short or missing, and block 19 lies wholly past the new end.
        for (uint32_t lba : {17u, 19u}) {
            // The page is filled with 0x5A first, so a read that writes nothing leaves a pattern
            // the check can detect.
            std::memset(page(), 0x5A, 2048);
            cd.aspi_sector_read(lba);
            EXPECT_EQ(std::vector<uint8_t>(page(), page() + 2048), std::vector<uint8_t>(2048, 0x5A)) << lba;
        }
        cd.release();
    }
}

}  // namespace
}  // namespace cdtest
