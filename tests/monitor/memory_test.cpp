// Memory, page and file commands.
#include "monitor_fixture.h"

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "host/aspi.h"

namespace {

using MemoryCmdTest = MonitorTest;

// Text up to the first newline, or the whole string when there is none, since `find` then gives
// npos.
std::string first_line(const std::string& s) { return s.substr(0, s.find('\n')); }

// Each enter command prints the old value and the new one at its width. The long read at 06000100
// shows the earlier byte and short writes merged: A1, 05, BEEF.
TEST_F(MemoryCmdTest, EnterCommandsPrintOldAndNew) {
    mem.write4ba(1, 0x06000100, 0xA1B2C3D4);
    EXPECT_EQ(run("ec 06000101 5"), "06000101 B2 -> 05\n");
    EXPECT_EQ(mem.read1(1, 0x06000101), 0x05);
    EXPECT_EQ(run("es 06000102 beef"), "06000102 C3D4 -> BEEF\n");
    EXPECT_EQ(mem.read2ba(1, 0x06000102), 0xBEEF);
    EXPECT_EQ(run("el 06000100 12345678"), "06000100 A105BEEF -> 12345678\n");
    EXPECT_EQ(mem.read4ba(1, 0x06000100), 0x12345678u);
    // Values wider than the field keep their low bits.
    EXPECT_EQ(run("ec 06000100 1ff"), "06000100 12 -> 1F\n");
}

// A short write needs an even address and a long write a multiple of 4. A refusal prints its
// message and leaves all four bytes as they were.
TEST_F(MemoryCmdTest, MisalignedAddressesTouchNothing) {
    mem.write4ba(1, 0x06000200, 0x01020304);
    EXPECT_EQ(run("es 06000201 ffff"), "not short alignment\n");
    EXPECT_EQ(run("el 06000202 ffffffff"), "not long alignment\n");
    EXPECT_EQ(mem.read4ba(1, 0x06000200), 0x01020304u);
}

struct NeedsCase {
    const char* line;
    const char* reason;
};

TEST_F(MemoryCmdTest, ActingCommandsWithoutTheirNumbersDoNothing) {
    // Fill the argument fields first so stale values would show.
    mem.write4ba(1, 0x06000300, 0xCAFEF00D);
    // These successful commands leave address and value fields filled, so a command that reused
    // them on missing input would write CAFEF00D-style data or change the drive and arcade fields.
    run("el 06000300 cafef00d");
    run("ec 06000300 ca");
    run("es 06000300 cafe");
    const NeedsCase cases[] = {
        {"ec", "usage: ec 8X 2X (nothing done)\n"},
        {"ec 06000300", "usage: ec 8X 2X (nothing done)\n"},
        {"es 06000300", "usage: es 8X 4X (nothing done)\n"},
        {"el 06000300 zz", "usage: el 8X 8X (nothing done)\n"},
        {"ma", "usage: ma 4X (nothing done)\n"},
        {"mf", "usage: mf 4X (nothing done)\n"},
        {"wd 06000000 06000100", "usage: wd 8X 8X str (nothing done)\n"},
        {"ar", "usage: ar 8X (nothing done)\n"},
        {"#", "usage: # 2X (nothing done)\n"},
        {"wr", "usage: wr str (nothing done)\n"},
    };
    for (const NeedsCase& c : cases) EXPECT_EQ(run(c.line), c.reason) << c.line;
    // Nothing changed: the memory word, the CD host adapter and the arcade test value are still as
    // before.
    EXPECT_EQ(mem.read4ba(1, 0x06000300), 0xCAFEF00Du);
    EXPECT_EQ(cd.cCD_HA.load(), 0);
    EXPECT_EQ(vexs.test, 0);
}

// Each `d` shows 16 lines of 16 bytes and moves that CPU's cursor on by 0x100. `d 06000010` starts
// there and the next bare `d` starts at 06000110. CPU 2 has its own cursor, starting at 0, and CPU
// 1's cursor is unchanged when it is selected again.
TEST_F(MemoryCmdTest, DumpCursorPerCpu) {
    EXPECT_EQ(first_line(run("d")), "00000000 +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F 0123456789ABCDEF");
    EXPECT_EQ(first_line(run("d 06000010")).substr(0, 11), "06000010 +0");
    EXPECT_EQ(first_line(run("d")).substr(0, 8), "06000110");
    EXPECT_EQ(first_line(run("d")).substr(0, 8), "06000210");
    run("c2");
    EXPECT_EQ(first_line(run("d")).substr(0, 8), "00000000");  // its own cursor
    EXPECT_EQ(first_line(run("d")).substr(0, 8), "00000100");
    run("c1");
    EXPECT_EQ(first_line(run("d")).substr(0, 8), "06000310");
}

TEST_F(MemoryCmdTest, DumpShowsBytes) {
    for (uint32_t i = 0; i < 16; ++i) mem.write1(1, 0x06000400 + i, uint8_t(0x41 + i));
    const std::string out = run("d 06000400");
    EXPECT_NE(out.find("06000400 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 ABCDEFGHIJKLMNOP\n"),
              std::string::npos);
    // 17 newlines: the column header plus 16 data lines.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 17);
}

// The character column on a UTF-8 terminal: each byte keeps its cell, a Shift-JIS pair
// is its character over two cells. Each case fills two lines at 06000500 (the rest
// zero) and gives the column of both.
struct DumpTextCase {
    // `what` names the case in failure output. `bytes` is written from 06000500 and zeros fill the
    // rest of the two lines. `first` and `second` are the expected character columns.
    const char* what;
    std::vector<uint8_t> bytes;
    const char* first;
    const char* second;
};

TEST_F(MemoryCmdTest, DumpShowsShiftJisAsUtf8) {
    const DumpTextCase cases[] = {
        {"pair, katakana, bytes without a character, pair",
         {0x82, 0xA0, 0xB1, 0xFF, 0x80, 0x41, 0x81, 0x40},
         "あｱ..A　........", "................"},
        {"unmapped memory's FF", std::vector<uint8_t>(32, 0xFF), "................", "................"},
        {"pairs that stand for no character (unassigned, user-defined)",
         {0x85, 0x40, 0xF0, 0x40, 0x41},
         "....A...........", "................"},
        {"a lead byte at the line's end does not pair with the next line",
         {0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x82, 0xA0, 0x41},
         "aaaaaaaaaaaaaaa.", ".A.............."},
        {"a pair in the last two columns",
         {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x88, 0x9F},
         "              亜", "................"},
        {"control characters and DEL", {0x00, 0x09, 0x1F, 0x7F, 0x20, 0x7E}, ".... ~..........", "................"},
        {"lead bytes without a trail byte after them",
         {0x82, 0x20, 0x82, 0x7F, 0xE0, 0x1F, 0xFC, 0x00},
         ". ..............", "................"},
        {"a trail byte that could open a pair belongs to the pair before it",
         {0x81, 0x81, 0x40, 0x82, 0x82, 0x82, 0xA0},
         "＝@ｂあ.........", "................"},
        {"half-width katakana and the bytes around them",
         {0xA0, 0xA1, 0xDF, 0x80, 0xFD, 0xFE, 0xFF},
         ".｡ﾟ.............", "................"},
        {"a narrow character keeps its second cell blank",
         {0x83, 0x9F, 0x84, 0x40, 0x81, 0x8B, 0x41},
         "Α А ° A.........", "................"},
        {"the NEC and IBM extensions",
         {0x87, 0x40, 0xFA, 0x40, 0xED, 0x40, 0x81, 0x5F},
         "① ⅰ 纊＼........", "................"},
    };
    for (const DumpTextCase& c : cases) {
        for (uint32_t i = 0; i < 32; ++i) mem.write1(1, 0x06000500 + i, i < c.bytes.size() ? c.bytes[i] : 0);
        const std::string out = run("d 06000500");
        // The header, then "06000500 " and 16 bytes of "%02X " before each column.
        const size_t first = out.find('\n') + 1 + 9 + 48;
        // The second line is searched from the first column's position, so it is the line after
        // the first data line.
        const size_t second = out.find('\n', first) + 1 + 9 + 48;
        // Guards the `substr` calls below against a dump shorter than two data lines.
        ASSERT_LT(second, out.size()) << c.what << "\n" << out;
        EXPECT_EQ(out.substr(first, out.find('\n', first) - first), c.first) << c.what;
        EXPECT_EQ(out.substr(second, out.find('\n', second) - second), c.second) << c.what;
    }
}

// Pages are 64 KiB, named by the top four hex digits of the address. `ma` refuses 0600, which
// already exists, and kept data survives a repeat. It allows only 8000 and A000 to BFFF. 9000 is
// refused as its own page but counts as allocated once 8000 exists, being its mirror.
TEST_F(MemoryCmdTest, PageAllocation) {
    EXPECT_EQ(run("ma a000"), "");
    ASSERT_NE(mem.page(0xA0000000), nullptr);
    mem.write1(1, 0xA0000010, 0x77);
    EXPECT_EQ(run("ma A000"), "already memory allocate\n");
    EXPECT_EQ(mem.read1(1, 0xA0000010), 0x77);  // page and data kept
    EXPECT_EQ(run("ma 0600"), "already memory allocate\n");
    EXPECT_EQ(run("ma 4000"), "4000: no page of its own can be allocated here (8000, A000-BFFF)\n");
    EXPECT_EQ(mem.page(0x40000000), nullptr);
    EXPECT_EQ(run("ma 9000"), "9000: no page of its own can be allocated here (8000, A000-BFFF)\n");
    EXPECT_EQ(run("ma 8000"), "");
    EXPECT_EQ(run("ma 9000"), "already memory allocate\n");  // a mirror of 8000 now
}

// `mf` frees an allocated page once; a second free only reports. The fixed RAM pages 0600 and 0020
// stay mapped. DFFF is mapped while 8000 is absent, so freeing it is refused. Freeing the mirror
// 9ABC removes 8000 and leaves DFFF mapped.
TEST_F(MemoryCmdTest, PageFree) {
    run("ma b123");
    EXPECT_EQ(run("mf b123"), "");
    EXPECT_EQ(mem.page(0xB1230000), nullptr);
    EXPECT_EQ(run("mf b123"), "B123 is not allocated\n");
    // The fixed RAM blocks stay.
    const std::string out = run("mf 0600");
    EXPECT_FALSE(out.empty());
    EXPECT_NE(mem.page(0x06000000), nullptr);
    EXPECT_NE(mem.page(0x00200000), nullptr);
    run("mf 0020");
    EXPECT_NE(mem.page(0x00200000), nullptr);
    // The CD transfer page is mapped at DFFF, but its home page 8000 is absent.
    EXPECT_EQ(run("mf dfff"), "DFFF: its home page 8000 is not allocated, nothing freed\n");
    EXPECT_NE(mem.page(0xDFFF0000), nullptr);
    // A mirror frees the page that holds its data.
    run("ma 8000");
    EXPECT_EQ(run("mf 9abc"), "");
    EXPECT_EQ(mem.page(0x80000000), nullptr);
    EXPECT_NE(mem.page(0xDFFF0000), nullptr);
}

// The list opens with its title and the fixed 0020 and 0021 pages. Each page is padded to eight
// characters, as the "DFFF    " entry before the newline shows.
TEST_F(MemoryCmdTest, PageList) {
    const std::string out = run("ml");
    EXPECT_EQ(out.rfind("memory allocated addr\n0020    0021    ", 0), 0u);
    EXPECT_NE(out.find("DFFF    \n"), std::string::npos);
}

// ---- wd -----------------------------------------------------------------------------------

TEST_F(MemoryCmdTest, WdWritesAcrossPages) {
    // Writes each 4 KiB step's own address into it, across two whole pages. Any misplaced block in
    // the file then shows as a wrong number.
    const uint32_t a = 0x06000010, e = a + 0x20000;
    for (uint32_t x = a; x < e; x += 0x1000) mem.write4ba(1, x, x);
    // The end address is not written: 06020010 − 06000010 gives 0x20000 bytes.
    EXPECT_EQ(run("wd 06000010 06020010 out.bin"), "");
    const std::string f = support::read_file("out.bin");
    ASSERT_EQ(f.size(), 0x20000u);
    for (uint32_t x = a; x < e; x += 0x1000) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(f.data()) + (x - a);
        EXPECT_EQ(MEMORY::be32(p), x);
    }
}

// 001FFFFC to 001FFFFF lie below the mapped 0020 page, so those four bytes come out as FF. They
// are followed by the data at 00200000.
TEST_F(MemoryCmdTest, WdFillsUnmappedPagesWithOnes) {
    mem.write4ba(1, 0x00200000, 0x01020304);
    EXPECT_EQ(run("wd 001ffffc 00200004 edge.bin"), "");
    EXPECT_EQ(support::read_file("edge.bin"), std::string("\xFF\xFF\xFF\xFF\x01\x02\x03\x04", 8));
}

// Equal start and end still create the file, empty. A path in a missing directory only prints the
// invalid-name message.
TEST_F(MemoryCmdTest, WdEmptyRangeAndBadName) {
    EXPECT_EQ(run("wd 06000100 06000100 empty.bin"), "");
    EXPECT_TRUE(std::filesystem::exists("empty.bin"));
    EXPECT_EQ(support::read_file("empty.bin"), "");
    EXPECT_EQ(run("wd 0 10 no/such/dir/x.bin"), "may be invalid filename\n");
}

// A range ending at FFFFFFFF writes FFFFFFF0 to FFFFFFFE, 15 bytes, and stops without wrapping to
// address 0.
TEST_F(MemoryCmdTest, WdStopsAtTopOfAddressSpace) {
    run("ma a000");
    EXPECT_EQ(run("wd fffffff0 ffffffff top.bin"), "");
    EXPECT_EQ(support::read_file("top.bin").size(), 0xFu);
}

TEST_F(MemoryCmdTest, WdShortWriteIsReported) {
    // A file size limit of 100 bytes: the write past it fails (EFBIG, its signal ignored).
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string out = run("wd 06000000 06000100 short.bin");
    // The limit and signal handler are put back before any check, so a failing expectation cannot
    // leave the process limited to 100 bytes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(out, "short write to short.bin: 100 of 256 bytes\n");
    EXPECT_EQ(support::read_file("short.bin").size(), 100u);
}

TEST_F(MemoryCmdTest, WdAndWrRefuseWhatIsNoRegularFile) {
    // Nothing reads the FIFO: an open that waited for a reader would never return.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    ASSERT_EQ(mkdir("dir", 0700), 0);
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"pipe", "pipe is a FIFO, not a regular file: not opened\n"},
        {"dir", "dir is a directory, not a regular file: not opened\n"},
        {"/dev/null", "/dev/null is a device, not a regular file: not opened\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(std::string("wd 06000000 06000100 ") + c.name), c.line);
        // `hDUMP` and `hREDIRECT` stay at -1, so a refused name leaves no file handle behind.
        EXPECT_EQ(mon.hDUMP, -1);
        EXPECT_EQ(run(std::string("wr ") + c.name), c.line);  // the console stays where it was
        EXPECT_EQ(mon.hREDIRECT, -1);
    }
    // The FIFO is still a FIFO afterwards, so the refusal did not replace or remove it.
    struct stat st {};
    ASSERT_EQ(stat("pipe", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// ---- wr, we ----------------------------------------------------------------------------

int open_fds() {
    // Counts entries under `/proc/self/fd`, including ".", ".." and the directory's own
    // descriptor. Only differences between two counts are compared, so that overhead cancels out.
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

// The exact console output of `?`, for comparison with what a redirect file receives.
std::string help_text() {
    con.capture_begin();
    mon.execute("?");
    return con.capture_end();
}

TEST_F(MemoryCmdTest, RedirectCapturesConsoleUntilWe) {
    const std::string help = help_text();
    con.capture_end();  // the redirect writes to the file, not the capture
    const int fds = open_fds();
    mon.execute("wr one.txt");
    mon.execute("?");
    mon.execute("wr two.txt");  // closes one.txt
    // Opening two.txt closed one.txt, so only one descriptor more than at the start is open.
    EXPECT_EQ(open_fds(), fds + 1);
    mon.execute("es 06000001 0");
    mon.execute("we");
    // `we` closes the redirect file and the count is back to the baseline.
    EXPECT_EQ(open_fds(), fds);
    EXPECT_EQ(support::read_file("one.txt"), help);
    EXPECT_EQ(support::read_file("two.txt"), "not short alignment\n");
    EXPECT_EQ(mon.hREDIRECT, -1);
}

TEST_F(MemoryCmdTest, RedirectBadNameKeepsOutput) {
    con.capture_end();
    mon.execute("wr first.txt");
    const int fd = mon.hREDIRECT;
    // A failed `wr` keeps the current redirect file open and in use.
    mon.execute("wr no/such/dir/x.txt");  // its message goes to the open redirect file
    EXPECT_EQ(mon.hREDIRECT, fd);
    mon.execute("we");
    EXPECT_EQ(support::read_file("first.txt"), "may be invalid filename\n");
}

// `wd` will not write onto the open redirect file; its refusal is what the redirect file ends up
// holding.
TEST_F(MemoryCmdTest, WdRefusesTheRedirectFile) {
    con.capture_end();
    mon.execute("wr log.txt");
    mon.execute("wd 06000000 06000100 log.txt");
    mon.execute("we");
    EXPECT_EQ(support::read_file("log.txt"), "log.txt is the redirect file: not written\n");
}

// ---- display switches, CD drive, arcade ports ---------------------------------------------

TEST_F(MemoryCmdTest, LayerSwitchesToggleAndSetFrameFlag) {
    // Each `v` switch toggles its bit in `vdp2.VSR` and sets 0x8000 in `rti.VSR`, so 0x4000
    // becomes 0xC000. A second use clears the vdp2 bit again.
    const struct {
        const char* line;
        uint32_t bit;
    } cases[] = {{"v2", 1u << 29}, {"v3", 1u << 28}, {"v4", 1u << 27}, {"v5", 1u << 26},
                 {"v6", 1u << 25}, {"v7", 1u << 24}, {"vb", 1u << 20}};
    for (const auto& c : cases) {
        vdp2.VSR = 0x00000001;
        rti.VSR = 0x4000;
        EXPECT_EQ(run(c.line), "");
        EXPECT_EQ(vdp2.VSR.load(), 0x00000001u | c.bit) << c.line;
        EXPECT_EQ(rti.VSR.load(), 0xC000) << c.line;
        run(c.line);
        EXPECT_EQ(vdp2.VSR.load(), 0x00000001u) << c.line;
    }
    // `v9` and a bare `v` leave the layer bits alone, yet 0x8000 in `rti.VSR` is still set.
    vdp2.VSR = 0x3F100000;
    rti.VSR = 0;
    run("v9");  // the status dump
    run("v");
    EXPECT_EQ(vdp2.VSR.load(), 0x3F100000u);
    EXPECT_EQ(rti.VSR.load(), 0x8000);
}

// `as` with three numbers sets host adapter, ID and LUN, with ID 0x102 cut to its low byte, 2. `#`
// takes at most two hex digits, so "123" gives 0x12. `ac` and `af` print nothing.
TEST_F(MemoryCmdTest, DriveAddressAndArcadeValue) {
    EXPECT_EQ(run("as 1 102 3"), "");
    EXPECT_EQ(cd.cCD_HA.load(), 1);
    EXPECT_EQ(cd.cCD_ID.load(), 2);  // low 8 bits
    EXPECT_EQ(cd.cCD_LUN.load(), 3);
    EXPECT_EQ(run("#5a"), "");
    EXPECT_EQ(vexs.test, 0x5A);
    EXPECT_EQ(run("# 123"), "");  // two digits at most
    EXPECT_EQ(vexs.test, 0x12);
    EXPECT_EQ(run("ac 1 2"), "");
    EXPECT_EQ(run("af"), "");
}

// With a disc image as the only drive, every as line short of three numbers searches:
// it prints the device it finds and takes it as the drive.
TEST_F(MemoryCmdTest, DriveSearchUnlessThreeNumbers) {
    {
        // A blank image of four 2048-byte sectors.
        std::ofstream iso(dir / "disc.iso", std::ios::binary);
        iso << std::string(4 * 2048, '\0');
    }
    std::ofstream(szInifilePath) << "[aspi]\nimage=disc.iso\nha=1\nid=1\nlun=1\n";
    // Real drives are switched off so the image is the only device the search can find.
    aspi_use_real_drives = false;
    con.capture_begin();
    cd.init();
    con.capture_end();
    // The destructor releases the drive and restores `aspi_use_real_drives` even when an ASSERT
    // leaves the test early.
    struct Release {  // also when an assertion ends the test early
        ~Release() {
            con.capture_begin();
            cd.release();
            con.capture_end();
            aspi_use_real_drives = true;
        }
    } release;
    for (const char* line : {"as", "as 7", "as 7 7", "as zz"}) {
        // Setting 1 2 3 first means the search's 0 0 0 can only come from the line under test.
        ASSERT_EQ(run("as 1 2 3"), "");
        ASSERT_EQ(cd.cCD_HA.load(), 1);
        EXPECT_EQ(run(line), "HA=0 ID=0 LUN=0 Device=05\tUse current Device\n") << line;
        EXPECT_EQ(cd.cCD_HA.load(), 0) << line;
        EXPECT_EQ(cd.cCD_ID.load(), 0) << line;
        EXPECT_EQ(cd.cCD_LUN.load(), 0) << line;
    }
}

// Commands that hand over to another object print exactly what that object prints.
TEST_F(MemoryCmdTest, DelegatedCommandsPrintTheirObjectsText) {
    // Each case captures what the object's own call prints, then checks that the monitor command
    // prints the same text.
    const struct {
        const char* line;
        void (*call)();
    } cases[] = {
        {"as", [] { cd.aspi_device_serch(); }},
        {"at", [] { cd.aspi_toc_view(); }},
        {"ar 10", [] { cd.aspi_sector_read(0x10); }},
        {"$", [] { cd.aspi_test(); }},
        {"&", [] { cd.status(); }},
        {"%", [] { vexs.stat(); }},
        {"v9", [] { vdp2.disp_status(); }},
        {"ml", [] { mem.mat_list(); }},
    };
    for (const auto& c : cases) {
        con.capture_begin();
        c.call();
        const std::string direct = con.capture_end();
        EXPECT_EQ(run(c.line), direct) << c.line;
    }
}

}  // namespace
