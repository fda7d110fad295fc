// Boot ROM, backup RAM and cartridge port, through the bus as a program reaches them.
#include "bus_fixture.h"
#include "support/no_temporary.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Each test writes its own ini and files into the fixture's directory, then calls build().
class DeviceTest : public BusFixture {};

// ---- boot ROM ---------------------------------------------------------------

TEST_F(DeviceTest, BootRomComesFromQelIplAndReadsBigEndianAtEveryMirror) {
    // The file holds 256 bytes counting up from 0x10. arc_ipl names a missing file, yet no caution
    // appears, so without a cartport key only qel_ipl is loaded.
    support::write_file(dir / "ipl.bin", pattern(0x100, 0x10));
    ini("[system]\nqel_ipl=ipl.bin\narc_ipl=missing.bin\n");
    EXPECT_EQ(build().find("IPL file not found"), std::string::npos);
    EXPECT_EQ(mem.read1(1, 0x00000000), 0x10);
    // A word at an odd address reads bytes 1 and 2 in order, 0x11 then 0x12, with no alignment.
    EXPECT_EQ(mem.read2ba(1, 0x00000001), 0x1112);
    EXPECT_EQ(mem.read4ba(2, 0x20000004), 0x14151617u);  // x4 mirror
    // Through the mirror this is offset 0x7FFF0, far past the 256-byte file. The rest of the ROM
    // image reads zero.
    EXPECT_EQ(mem.read4ba(0, 0x3007FFF0), 0u);           // past the short file: zero
    mem.write4ba(1, 0x00000000, 0xDEADBEEF);             // read-only
    mem.write1(1, 0x00000000, 0);
    EXPECT_EQ(mem.read4ba(1, 0x00000000), 0x10111213u);
}

// With cartport=3 the build takes the ROM from arc_ipl. Here qel_ipl names a file that does not
// exist.
TEST_F(DeviceTest, OddCartridgeTypeTakesArcIplAndMissingFileCautions) {
    support::write_file(dir / "arc.bin", std::string("\xA5\x5A", 2));
    ini("[system]\ncartport=3\nqel_ipl=ipl.bin\narc_ipl=arc.bin\n");
    build();
    EXPECT_EQ(mem.read2ba(1, 0x00000000), 0xA55A);

    // The second build prints the caution and leaves zeros, so init clears the buffer instead of
    // keeping the earlier image.
    ini("[system]\nqel_ipl=nothing.bin\n");
    std::string lines = build();
    EXPECT_NE(lines.find("<Caution> IPL file not found\n"), std::string::npos);
    EXPECT_EQ(mem.read4ba(1, 0x00000000), 0u);  // a fresh init clears the earlier ROM
}

// Only the first 0x80000 bytes of a longer file are kept (ipl.read1(0x80000) is 0xFF). Reads that
// run past the end take 0xFF for each missing byte. Worked example: the word at 0x7FFFF is 0xAB
// from the ROM followed by 0xFF, giving 0xABFF.
TEST_F(DeviceTest, BootRomEndAndLongFile) {
    std::vector<uint8_t> big(0x80010, 0x77);
    big[0x7FFFF] = 0xAB;
    support::write_file(dir / "ipl.bin", big);
    ini("[system]\nqel_ipl=ipl.bin\n");
    build();
    EXPECT_EQ(mem.read1(1, 0x0007FFFF), 0xAB);
    EXPECT_EQ(mem.read2ba(1, 0x0007FFFF), 0xABFF);        // the byte after the ROM reads 0xFF
    // Four bytes from 0x7FFFD: two bytes of 0x77, the 0xAB at the end, then 0xFF.
    EXPECT_EQ(mem.read4ba(1, 0x0007FFFD), 0x7777ABFFu);
    EXPECT_EQ(ipl.read4(0x7FFFF), 0xABFFFFFFu);
    EXPECT_EQ(ipl.read1(0x80000), 0xFF);
}

// A missing file and an empty file get different cautions, and only the empty one names the file.
// A one-byte file prints nothing and sets only the first byte; the rest reads zero in every case.
TEST_F(DeviceTest, ABootRomFileThatGivesNoBytesSaysSoOnce) {
    support::write_file(dir / "empty.bin", "");
    support::write_file(dir / "one.bin", "\x5A");
    const struct {
        const char* file;
        const char* line;  // after the page table's two empty lines
        uint8_t first;
    } cases[] = {
        {"missing.bin", "<Caution> IPL file not found\n", 0x00},
        {"empty.bin", "<Caution> IPL file empty.bin is empty\n", 0x00},
        {"one.bin", "", 0x5A},  // a short file fills the start
    };
    for (const auto& c : cases) {
        ini(std::string("[system]\nqel_ipl=") + c.file + "\n");
        // build() returns all console lines of the build, so the whole text must match: two
        // newlines plus the case's line.
        EXPECT_EQ(build(), std::string("\n\n") + c.line) << c.file;
        EXPECT_EQ(mem.read1(1, 0x00000000), c.first) << c.file;
        EXPECT_EQ(mem.read4ba(1, 0x00000004), 0u) << c.file;
    }
}

// ---- backup RAM ---------------------------------------------------------------

struct BramCase {
    const char* what;
    // 1 reads a byte and 2 reads a word; any other value reads a long.
    int width;
    uint32_t addr;
    uint32_t expected;
};

// Backup RAM sits on the odd bus bytes only, and even bytes read 0xFF. Worked example: bus
// 0x00180001 is mem[0], so the long at 0x00180000 is FF, mem[0], FF, mem[1] = 0xFF5AFFC3. Bus
// 0x00190001 reads mem[0] again, so the 32 KB memory repeats every 64 KB of bus.
TEST_F(DeviceTest, BackupRamWidthsAndOddEvenBytes) {
    ini("");
    build();
    bram.mem[0] = 0x5A;
    bram.mem[1] = 0xC3;
    bram.mem[0x7FFF] = 0x99;
    const BramCase cases[] = {
        {"even byte", 1, 0x00180000, 0xFF},
        {"odd byte", 1, 0x00180001, 0x5A},
        {"second 64 KB shows the same", 1, 0x00190001, 0x5A},
        {"x4 mirror", 1, 0x30180003, 0xC3},
        {"word at even", 2, 0x00180000, 0xFF5A},
        {"word at odd: same rule", 2, 0x00180001, 0xFF5A},
        {"long", 4, 0x00180000, 0xFF5AFFC3},
        {"long at the end: second byte past the memory", 4, 0x0018FFFE, 0xFF99FFFF},
    };
    for (const BramCase& c : cases) {
        uint32_t got = c.width == 1 ? mem.read1(1, c.addr) : c.width == 2 ? mem.read2ba(1, c.addr) : mem.read4ba(1, c.addr);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

// Only odd bytes are stored. The long 0x11223344 at 0x00180000 puts 0x22 in mem[0] and 0x44 in
// mem[1], and a byte write to an even address changes nothing.
TEST_F(DeviceTest, BackupRamWrites) {
    ini("");
    build();
    mem.write4ba(1, 0x00180000, 0x11223344);
    EXPECT_EQ(bram.mem[0], 0x22);
    EXPECT_EQ(bram.mem[1], 0x44);
    mem.write2ba(2, 0x00180004, 0xABCD);
    EXPECT_EQ(bram.mem[2], 0xCD);
    mem.write1(0, 0x00190006, 0x12);  // even: ignored
    mem.write1(0, 0x00190007, 0x34);
    EXPECT_EQ(bram.mem[3], 0x34);
    mem.write4ba(1, 0x0019FFFE, 0xAABBCCDD);  // the second byte would lie past the memory
    EXPECT_EQ(bram.mem[0x7FFF], 0xBB);
    // mem[0] is still 0x22, so the byte past the end is dropped and not wrapped to the start.
    EXPECT_EQ(bram.mem[0], 0x22);
}

// The build loads the named file into the 32 KB memory and keeps its name in bram.path. save()
// writes the memory over the start of that file and leaves bytes past 0x8000 as they were.
TEST_F(DeviceTest, BackupRamLoadsAtInitAndSavesOverTheFile) {
    std::vector<uint8_t> image = pattern(0x8000, 1);
    image.resize(0x8100, 0xEE);  // a longer file is not truncated by a save
    support::write_file(dir / "a.brm", image);
    ini("[system]\nbackupram=a.brm\n");
    EXPECT_NE(build().find("Internal Backup RAM Loading a.brm ...\n"), std::string::npos);
    EXPECT_EQ(mem.read1(1, 0x00180001), 1);
    EXPECT_EQ(bram.path, "a.brm");

    // Bus 0x00180001 is mem[0], so the saved file's first byte becomes 0x42.
    mem.write1(1, 0x00180001, 0x42);
    con.capture_begin();
    bram.save();
    EXPECT_EQ(con.capture_end(), "Internal Backup RAM Saving a.brm ...\n");
    std::string saved = support::read_file(dir / "a.brm");
    ASSERT_EQ(saved.size(), 0x8100u);
    EXPECT_EQ(uint8_t(saved[0]), 0x42);
    EXPECT_EQ(uint8_t(saved[0x8000]), 0xEE);
}

// A missing backupram file loads nothing and prints no Loading line. The build removes the
// backuoram key but keeps backupram, as the ini text shows.
TEST_F(DeviceTest, BackupRamMissingFileDeletesTheMisspelledKeyOnly) {
    ini("[system]\nbackupram=new.brm\nbackuoram=x\n");
    EXPECT_EQ(build().find("Loading"), std::string::npos);
    EXPECT_EQ(ini_text(), "[system]\nbackupram=new.brm\n");
    con.capture_begin();
    bram.save();  // the key stays, so the save creates the file
    EXPECT_EQ(con.capture_end(), "Internal Backup RAM Saving new.brm ...\n");
    // The created file holds exactly the 32 KB memory.
    EXPECT_EQ(support::read_file(dir / "new.brm").size(), 0x8000u);
}

// A save that cannot open its file prints why and removes the backupram key, so the next save
// reports that no file is set instead of trying the path again.
TEST_F(DeviceTest, BackupRamFailedSaveSaysSoAndDeletesKey) {
    ini("[system]\nbackupram=no/such/dir/b.brm\n");
    build();
    con.capture_begin();
    bram.save();
    EXPECT_EQ(con.capture_end(), "Internal Backup RAM not saved: cannot open no/such/dir/b.brm\n");
    EXPECT_EQ(ini_text(), "[system]\n");
    con.capture_begin();
    bram.save();
    EXPECT_EQ(con.capture_end(), "Internal Backup RAM not saved: no backupram file is set\n");
}

// After each save the test checks the file's inode, mode, content and ini key. A file the owner
// may not write is refused with a read-only line and left as it was. A writable file whose
// temporary name is taken is written in place: byte 0 changes and the 0x11 tail stays.
TEST_F(DeviceTest, BackupRamSaveLeavesAReadOnlyFileAloneAndWritesInPlaceWhereNoTemporaryCanBeMade) {
    const struct {
        const char* what;
        mode_t mode;
        bool taken;        // the temporary file's name is taken (a directory we may not write in)
        const char* line;  // of the save, with the file's name after it
        bool saved;
    } cases[] = {
        {"read-only", 0444, false, "Internal Backup RAM not saved: %s is read-only\n", false},
        {"owner may not write", 0464, true, "Internal Backup RAM not saved: %s is read-only\n", false},
        {"no temporary", 0640, true, "Internal Backup RAM Saving %s ...\n", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own file: b0.brm, b1.brm, b2.brm.
        const std::string name = std::string("b").append(std::to_string(n++)).append(".brm");
        std::vector<uint8_t> image(0x8100, 0x11);  // longer than the memory: the tail stays
        support::write_file(dir / name, image);
        ASSERT_EQ(chmod((dir / name).c_str(), c.mode), 0);  // root too leaves a read-only file alone
        struct stat before {};
        ASSERT_EQ(stat((dir / name).c_str(), &before), 0);
        if (c.taken) {
            // Taking the temporary's name leaves the save no way to replace the file by a rename.
            ASSERT_TRUE(support::take_temporary_name(dir / name));
        }
        const std::string text = "[system]\nbackupram=" + name + "\n";
        ini(text);
        build();
        // Changes mem[0], so a save that happened shows in the file's first byte.
        mem.write1(1, 0x00180001, 0x22);
        con.capture_begin();
        bram.save();
        char line[128];
        // The case's format has one %s, for the file name.
        std::snprintf(line, sizeof line, c.line, name.c_str());
        EXPECT_EQ(con.capture_end(), line);
        if (c.saved) image[0] = 0x22;
        EXPECT_EQ(support::read_file(dir / name), std::string(image.begin(), image.end()));
        struct stat after {};
        ASSERT_EQ(stat((dir / name).c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);  // the file itself, never one renamed over it
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(ini_text(), text);  // the key stays
    }
}

// change() first saves to the current file, then loads the chosen one and stores its path under
// backupram, so later saves go there. An empty name does nothing and prints nothing.
TEST_F(DeviceTest, BackupRamChangeSavesThenLoadsTheChosenFileWhichStays) {
    support::write_file(dir / "old.brm", std::vector<uint8_t>(0x8000, 0x11));
    support::write_file(dir / "chosen.brm", std::vector<uint8_t>(0x8000, 0x22));
    ini("[system]\nbackupram=old.brm\n");
    build();
    mem.write1(1, 0x00180001, 0x33);

    con.capture_begin();
    bram.change(dir / "chosen.brm");
    EXPECT_EQ(con.capture_end(), "Internal Backup RAM Saving old.brm ...\nInternal Backup RAM Loading " + dir.path() +
                                     "/chosen.brm ...\n");
    EXPECT_EQ(uint8_t(support::read_file(dir / "old.brm")[0]), 0x33);  // saved before anything else
    EXPECT_EQ(mem.read1(1, 0x00180001), 0x22);
    // The ini now holds the chosen path exactly as it was given to change().
    EXPECT_EQ(profile_get_string("system", "backupram", "", szInifilePath), dir / "chosen.brm");

    mem.write1(1, 0x00180001, 0x44);
    con.capture_begin();
    bram.save();  // later saves go to the chosen file
    con.capture_end();
    EXPECT_EQ(uint8_t(support::read_file(dir / "chosen.brm")[0]), 0x44);

    con.capture_begin();
    bram.change("");  // cancelled: nothing happens
    EXPECT_EQ(con.capture_end(), "");
}

// Backslashes in the ini name act as directory separators, so saves\c.brm loads saves/c.brm.
TEST_F(DeviceTest, BackupRamNamesAcceptBackslashes) {
    std::filesystem::create_directory(dir / "saves");
    support::write_file(dir / "saves/c.brm", std::vector<uint8_t>(0x8000, 0x5C));
    ini("[system]\nbackupram=saves\\c.brm\n");
    build();
    EXPECT_EQ(mem.read1(1, 0x00180001), 0x5C);
}

// The save goes through the symlink and replaces the real file with a new one instead of rewriting
// its bytes. A descriptor opened before the save still reads the old 0x11 bytes, while the path
// shows 0x22. The link stays a link, mode 0600 carries over, and the directory ends with only the
// file.
TEST_F(DeviceTest, BackupRamSaveReplacesTheFileWholeThroughItsLinkWithItsPermissions) {
    std::filesystem::create_directory(dir / "saves");
    const std::string real = dir / "saves/real.brm";
    support::write_file(real, std::vector<uint8_t>(0x8000, 0x11));
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    ASSERT_EQ(symlink("saves/real.brm", (dir / "link.brm").c_str()), 0);
    ini("[system]\nbackupram=link.brm\n");
    build();
    mem.write1(1, 0x00180001, 0x22);
    // A reader of the old file (or a crash before the rename) sees the old bytes, whole.
    const int old = open(real.c_str(), O_RDONLY);
    ASSERT_GE(old, 0);
    con.capture_begin();
    bram.save();
    EXPECT_EQ(con.capture_end(), "Internal Backup RAM Saving link.brm ...\n");
    std::vector<uint8_t> before(0x8000);
    // Reads 32 KB at offset 0 through the descriptor kept from before the save.
    EXPECT_EQ(pread(old, before.data(), before.size(), 0), 0x8000);
    close(old);
    EXPECT_EQ(before, std::vector<uint8_t>(0x8000, 0x11));

    std::string now = support::read_file(real);
    ASSERT_EQ(now.size(), 0x8000u);
    EXPECT_EQ(uint8_t(now[0]), 0x22);
    // Byte 1 keeps 0x11 because only mem[0] changed.
    EXPECT_EQ(uint8_t(now[1]), 0x11);
    struct stat st {};
    ASSERT_EQ(lstat((dir / "link.brm").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir / "saves")) (void)e, ++files;
    EXPECT_EQ(files, 1u);  // no temporary left beside it
}

// A FIFO or a directory named by backupram is refused without being opened. The build's load
// prints one line, the save prints the same line, and the key is removed.
TEST_F(DeviceTest, BackupRamThatIsNoRegularFileIsRefusedWithOneLineAndNeverWaitedOn) {
    // Nothing opens the FIFO's other end: a load or save that opened it would hang.
    ASSERT_EQ(mkfifo((dir / "pipe.brm").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir / "dir.brm").c_str(), 0700), 0);
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {{"pipe.brm", "a FIFO"}, {"dir.brm", "a directory"}};
    for (const auto& c : cases) {
        const std::string line = std::string(c.name) + " is " + c.kind + ", not a regular file: not opened\n";
        ini(std::string("[system]\nbackupram=") + c.name + "\n");
        const std::string built = build();  // the load, last of the build
        ASSERT_GE(built.size(), line.size());
        EXPECT_EQ(built.substr(built.size() - line.size()), line);
        // find returns the first match, so equality with the last line's start shows the name
        // appears nowhere earlier.
        EXPECT_EQ(built.find(c.name), built.size() - line.size()) << built;  // said once
        con.capture_begin();
        bram.save();
        EXPECT_EQ(con.capture_end(), line);
        EXPECT_EQ(ini_text(), "[system]\n");  // it cannot be written: the key goes
    }
    struct stat st {};
    ASSERT_EQ(stat((dir / "pipe.brm").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // The change item's chosen file, too.
    ini("[system]\n");
    build();
    con.capture_begin();
    // change() saves first and finds no backupram key, then refuses the FIFO it was given.
    bram.change("pipe.brm");
    EXPECT_EQ(con.capture_end(), "Internal Backup RAM not saved: no backupram file is set\n"
                                 "pipe.brm is a FIFO, not a regular file: not opened\n");
}

// Each image an ini key names gets the same one-line refusal for a FIFO: boot ROM, ROM board
// entry, extra memory page and load file. No other line mentions it.
TEST_F(DeviceTest, ImagesTheIniNamesAreRefusedWithOneLineWhenNoRegularFile) {
    // Nothing opens the FIFO's other end: an open that waited would hang the build.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    support::write_file(dir / "ipl.bin", pattern(0x100));
    const char* const line = "pipe is a FIFO, not a regular file: not opened\n";
    struct Case {
        const char* what;
        std::string ini;
    };
    const Case cases[] = {
        {"boot ROM", "[system]\nqel_ipl=pipe\n"},
        {"ROM board image", "[system]\ncartport=1\narc_ipl=ipl.bin\n[board1]\n0000=pipe\n"},
        {"extra page image", "[system]\nqel_ipl=ipl.bin\n[memory]\nB000=pipe\n"},
        {"load file", "[system]\nqel_ipl=ipl.bin\n[memory]\nB000=ipl.bin\n[load]\nB0000000=pipe\n"},
    };
    for (const Case& c : cases) {
        ini(c.ini);
        std::string out = build();
        const size_t at = out.find(line);
        ASSERT_NE(at, std::string::npos) << c.what << ": " << out;
        // With the expected line removed, any remaining mention of pipe would be a second line
        // about it.
        out.erase(at, std::strlen(line));
        EXPECT_EQ(out.find("pipe"), std::string::npos) << c.what << ": " << out;  // said once
        // In the boot ROM case this shows that the refusal takes the place of the missing-file
        // caution instead of adding to it.
        EXPECT_EQ(out.find("IPL file not found"), std::string::npos) << c.what;
    }
    ini("[system]\nqel_ipl=ipl.bin\n[memory]\nB000=pipe\n");
    build();
    EXPECT_NE(mem.page(0xB0000000), nullptr);  // a refused image leaves an empty page, as a missing one
}

// ---- cartridge port -------------------------------------------------------------

TEST_F(DeviceTest, NoCartridgeReadsAllOnesSilently) {
    // With cartport=0 the cartridge window reads all ones at every mirror, writes are dropped, and
    // nothing is printed.
    ini("[system]\ncartport=0\n");
    build();
    con.capture_begin();
    EXPECT_EQ(mem.read1(1, 0x02000000), 0xFF);
    EXPECT_EQ(mem.read2ba(1, 0x22000000), 0xFFFF);
    EXPECT_EQ(mem.read4ba(0, 0x04000000), 0xFFFFFFFFu);
    mem.write4ba(1, 0x02000000, 0);
    EXPECT_EQ(mem.read4ba(1, 0x02000000), 0xFFFFFFFFu);
    EXPECT_EQ(con.capture_end(), "");
}

// Type 3 gives writable memory from 0x02000000 up to 0x03FFFFFF that reads big-endian at every
// width and is cleared by each build.
TEST_F(DeviceTest, CartridgeMemoryReadsAndWritesBigEndian) {
    ini("[system]\ncartport=3\n");
    build();
    mem.write4ba(1, 0x02000000, 0x12345678);
    EXPECT_EQ(mem.read1(1, 0x02000000), 0x12);
    EXPECT_EQ(mem.read1(1, 0x02000001), 0x34);
    EXPECT_EQ(mem.read1(1, 0x02000002), 0x56);
    EXPECT_EQ(mem.read1(1, 0x02000003), 0x78);
    mem.write2ba(2, 0x22000010, 0xBEEF);  // x4 mirror
    EXPECT_EQ(mem.read2ba(1, 0x02000010), 0xBEEF);
    mem.write1(1, 0x03FFFFFF, 0x9A);
    // Reading from 0x03FFFFFE gives 0x00 (never written), then 0x9A, then two bytes past the
    // buffer as 0xFF.
    EXPECT_EQ(mem.read4ba(1, 0x03FFFFFE), 0x009AFFFFu);  // bytes past the buffer read 0xFF
    mem.write4ba(1, 0x03FFFFFE, 0x01020304);             // ... and are not stored
    EXPECT_EQ(mem.read2ba(1, 0x03FFFFFE), 0x0102);
    // 0x04000000 is past the buffer: writes vanish and reads give all ones.
    mem.write4ba(1, 0x04000000, 0x11111111);
    EXPECT_EQ(mem.read4ba(1, 0x04000000), 0xFFFFFFFFu);
    EXPECT_EQ(mem.read2ba(1, 0x04000000), 0xFFFF);

    build();  // cartridge memory lives only for the run
    EXPECT_EQ(mem.read4ba(1, 0x02000000), 0u);
}

// The 0x80000-byte image is placed on the odd bytes, with even bytes reading 0xFF, so it spans
// 0x100000 bus bytes. A <cart> line with width and offset appears only for reads at the 64 KB
// boundaries seen here, including one outside the buffer.
TEST_F(DeviceTest, RomBoardInterleavesSmallImagesAndTracesBoundaries) {
    support::write_file(dir / "small.bin", pattern(0x80000, 0x20));
    ini("[system]\ncartport=1\n[arcade]\nslot1=myboard\n[myboard]\n0000=small.bin\n");
    std::string lines = build();
    EXPECT_NE(lines.find("00000000 <= small.bin\n"), std::string::npos);
    con.capture_begin();
    // Offset 0 gives 0xFF from the even byte and the image's first byte, 0x20, from the odd byte.
    EXPECT_EQ(mem.read2ba(1, 0x02000000), 0xFF20);
    EXPECT_EQ(con.capture_end(), "<cart> r2 00000000\n");
    con.capture_begin();
    EXPECT_EQ(mem.read4ba(1, 0x02000004), 0xFF22FF23u);
    // Bus 0x020FFFFF is image byte 0x7FFFF, the last one.
    EXPECT_EQ(mem.read1(1, 0x020FFFFF), uint8_t(0x20 + 0x7FFFF));  // last byte of the image
    EXPECT_EQ(mem.read2ba(1, 0x02100000), 0xFFFF);  // past a short image: all ones, no stale bytes
    EXPECT_EQ(mem.read1(1, 0x021FFFFF), 0xFF);
    EXPECT_EQ(mem.read4ba(1, 0x04000000), 0xFFFFFFFFu);  // outside the buffer, still traced
    mem.write1(1, 0x02000001, 0);                        // read-only
    EXPECT_EQ(mem.read1(1, 0x02000001), 0x20);
    EXPECT_EQ(mem.read1(1, 0x02010000), 0xFF);
    EXPECT_EQ(con.capture_end(), "<cart> r2 00100000\n<cart> r4 02000000\n<cart> r1 00010000\n");
}

// Entries are read in order until the line that does not parse, and missing files are skipped.
// full.bin, exactly 0x100000 bytes, is still interleaved (0x02200002 reads 0xFFAA), while big.bin,
// 16 bytes longer, is copied raw. At 01FF the later short.bin replaces big.bin's whole area, so
// 0x03FFFFFE reads 0xFFFF.
TEST_F(DeviceTest, RomBoardLargeImagesRawAndEntriesClippedAtTheEnd) {
    std::vector<uint8_t> big = pattern(0x100010, 3);
    support::write_file(dir / "big.bin", big);
    support::write_file(dir / "full.bin", std::vector<uint8_t>(0x100000, 0xAA));
    support::write_file(dir / "short.bin", std::string("\x01\x02", 2));
    ini("[system]\ncartport=1\n[board1]\n0040=big.bin\n0020=missing.bin\n0020=full.bin\n"
        "0060=short.bin\n01FF=big.bin\n01FF=short.bin\nbad line\n0000=big.bin\n");
    std::string lines = build();
    EXPECT_EQ(lines.find("00000000 <= big.bin"), std::string::npos);  // after the bad line: not read
    EXPECT_NE(lines.find("00400000 <= big.bin\n"), std::string::npos);
    EXPECT_NE(lines.find("01FF0000 <= big.bin\n<cart> big.bin does not fit: clipped at 02000000\n"), std::string::npos);
    EXPECT_NE(lines.find("01FF0000 <= short.bin\n<cart> short.bin does not fit: clipped at 02000000\n"),
              std::string::npos);
    EXPECT_EQ(lines.find("missing.bin"), std::string::npos);  // skipped without a line
    con.capture_begin();
    EXPECT_EQ(mem.read4ba(1, 0x02400004), 0x0708090Au);       // raw copy
    EXPECT_EQ(mem.read2ba(1, 0x02200002), 0xFFAA);
    EXPECT_EQ(mem.read2ba(1, 0x02400000 + 0x100000), 0x0304);  // the raw image's tail
    EXPECT_EQ(mem.read2ba(1, 0x02600000), 0xFF01);              // short image at 0060 ...
    EXPECT_EQ(mem.read2ba(1, 0x02600004), 0xFFFF);              // ... and no 0xAA left from full.bin
    EXPECT_EQ(mem.read2ba(1, 0x03FF0002), 0xFF02);              // the last entry won at 01FF
    EXPECT_EQ(mem.read2ba(1, 0x03FFFFFE), 0xFFFF);
    con.capture_end();
}

// cartport=2 matches no handler. Requester 0 accesses print device lines, while requester 1 reads
// 0xFF with no line.
TEST_F(DeviceTest, OtherCartridgeTypeLeavesTheWindowUndecoded) {
    ini("[system]\ncartport=2\n");
    build();
    con.capture_begin();
    EXPECT_EQ(mem.read1(0, 0x02000000), 0xFF);
    EXPECT_EQ(mem.read1(1, 0x02000000), 0xFF);  // the SH-2's on-chip handler
    mem.write2ba(0, 0x22000000, 0x1234);
    EXPECT_EQ(con.capture_end(), "\t<DEVICE>\tR1\t02000000\n\t<DEVICE>\tW2\t22000000\t1234\n");
}

}  // namespace
