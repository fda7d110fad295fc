// The page table: fixed blocks, mirrors, the ini sections memory and load, and the
// page services with their console lines.
#include <gtest/gtest.h>

#include <fcntl.h>

#include "bus_fixture.h"

namespace {

class PagesTest : public BusFixture {
protected:
    // Writes text as the ini file, then runs mem.init with the console captured and returns
    // everything init printed. Each call builds the page table anew, so a test can reset memory
    // part-way through by calling it again.
    std::string init_with(const std::string& text) {
        ini(text);
        con.capture_begin();
        mem.init();
        return con.capture_end();
    }
    // Builds the text mat_list is expected to print: a header line, then every index of every
    // inclusive range as four hex digits and four blanks, then one newline. For {0x20, 0x21} that
    // is "memory allocated addr\n0020    0021    \n".
    static std::string list_of(const std::vector<std::pair<uint32_t, uint32_t>>& ranges) {
        std::string s = "memory allocated addr\n";
        char cell[16];
        for (auto [lo, hi] : ranges)
            for (uint32_t i = lo; i <= hi; ++i) {
                snprintf(cell, sizeof cell, "%04X    ", i);
                s += cell;
            }
        return s + "\n";
    }
};

TEST_F(PagesTest, FixedBlocksAndTheirMirrorsListed) {
    // With no memory or load section, init prints only the two closing newlines.
    EXPECT_EQ(init_with(""), "\n\n");
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    // The fixed blocks repeat at each 0x800-index step below 0x4000. Each copy has 32 + 8 + 16 +
    // 16 + 512 = 584 indexes, so the eight copies hold 4672.
    for (uint32_t k = 0; k < 8; ++k) {
        uint32_t b = k * 0x800;
        ranges.push_back({b + 0x0020, b + 0x003F});
        ranges.push_back({b + 0x05A0, b + 0x05A7});
        ranges.push_back({b + 0x05C0, b + 0x05CF});
        ranges.push_back({b + 0x05E0, b + 0x05EF});
        ranges.push_back({b + 0x0600, b + 0x07FF});
    }
    // The one index after the copies, whose page is the drive buffer.
    ranges.push_back({0xDFFF, 0xDFFF});
    con.capture_begin();
    mem.mat_list();
    std::string out = con.capture_end();
    EXPECT_EQ(out, list_of(ranges));
    // The 22-character header and the closing newline make 23, and every index takes 8 characters:
    // 4672 + 1 = 4673 indexes.
    EXPECT_EQ((out.size() - 23) / 8, 4673u);
}

TEST_F(PagesTest, MirrorsShowTheirHomePage) {
    init_with("");
    const struct {
        uint32_t mirror, home;
    } cases[] = {
        {0x00300010, 0x00200010}, {0x07F01234, 0x06001234}, {0x26000000, 0x06000000},
        {0x08200000, 0x00200000}, {0x3DA70004, 0x05A70004}, {0x25C80000, 0x05C80000},
    };
    for (const auto& c : cases) {
        // The XOR makes each stored value differ from its own address. Reading back through the
        // mirror checks the data, and page() checks that both indexes share one page.
        mem.write4ba(1, c.home, c.home ^ 0x5A5A5A5A);
        EXPECT_EQ(mem.read4ba(1, c.mirror), c.home ^ 0x5A5A5A5A) << std::hex << c.mirror;
        EXPECT_EQ(mem.page(c.mirror), mem.page(c.home));
    }
    // Index 0x0010 lies below the first fixed block and 0x4000 past their last mirror, so neither
    // has a page.
    EXPECT_EQ(mem.page(0x00100000), nullptr);
    EXPECT_EQ(mem.page(0x40000000), nullptr);
    EXPECT_NE(mem.aspi_buff_addr(), nullptr);
    // 0xDFFF is the drive buffer. 0xDFFE, another index of the 0x8000 range, has no page until
    // something is made at 0x8000.
    EXPECT_EQ(mem.page(0xDFFF0000), mem.aspi_buff_addr());
    EXPECT_EQ(mem.page(0xDFFE0000), nullptr);
}

TEST_F(PagesTest, HomeIndexes) {
    const struct {
        uint16_t index, home;
    } cases[] = {
        {0x0020, 0x0020}, {0x003F, 0x002F}, {0x0832, 0x0022}, {0x3E05, 0x0605}, {0x07FF, 0x060F},
        {0x05C3, 0x05C3}, {0x0000, 0x0000}, {0x1234, 0x0234}, {0x5000, 0x5000}, {0x8000, 0x8000},
        {0x9ABC, 0x8000}, {0xC001, 0x8000}, {0xDFFF, 0x8000}, {0xA123, 0xA123}, {0xE005, 0xA005},
        {0xB123, 0xB123}, {0xF000, 0xF000},
    };
    // The cases pin the folding. 0x0832 drops 0x800 to 0x0032, which folds onto 0x0022. 0x3E05
    // keeps its low 11 bits as 0x0605, and 0x07FF lands on 0x060F. Every index from 0x8000 to
    // 0xDFFF, 0xDFFF included, reports 0x8000, and 0xE005 reports 0xA005. 0x5000, 0xB123 and
    // 0xF000 are their own homes.
    for (const auto& c : cases) EXPECT_EQ(mem.shadow_oa(c.index), c.home) << std::hex << c.index;
}

TEST_F(PagesTest, FixedBlocksStartZeroedAtEveryInit) {
    init_with("");
    mem.write4ba(1, 0x06000000, 0xFFFFFFFF);
    mem.write1(1, 0x05A7FFFF, 1);
    mem.write1(1, 0xDFFF0000, 1);
    // A second init must clear the work RAM, the sound block and the drive buffer written above
    // rather than keep them.
    init_with("");
    EXPECT_EQ(mem.read4ba(1, 0x06000000), 0u);
    EXPECT_EQ(mem.read1(1, 0x05A7FFFF), 0);
    EXPECT_EQ(mem.read1(1, 0xDFFF0000), 0);
}

TEST_F(PagesTest, MemorySectionFillsExtraPages) {
    // Two 64 KB pages of pattern, each marked at its first byte, so later reads tell which page of
    // the file landed where.
    std::vector<uint8_t> two = pattern(0x20000);
    two[0] = 0x11;
    two[0x10000] = 0x22;
    support::write_file(dir / "pages.bin", two);
    support::write_file(dir / "empty.bin", "");
    support::write_file(dir / "one.bin", pattern(0x10, 0x40));
    // A missing file prints a bare '.' with no newline and still makes a page. An empty file
    // prints its line but makes none. Both 0600 and FFFF are turned down as ROM.
    std::string out = init_with(
        "[memory]\n8000=pages.bin\nA000=pages.bin\nB123=missing.bin\nB200=empty.bin\n0600=one.bin\n"
        "FFFF=pages.bin\n");
    EXPECT_EQ(out,
              "8000 <= pages.bin\n\tpages.bin: page 8001 is a mirror of page 8000: the rest is not loaded\n"
              "A000 <= pages.bin\n.B200 <= empty.bin\n0600 <= one.bin\nthis area is ROM\n"
              "FFFF <= pages.bin\nthis area is ROM\n\n\n");
    // 0x8001 is a mirror of 0x8000: the file stops there, and page 0x8000 keeps its first
    // 64 KB at all its mirrors.
    EXPECT_EQ(mem.read1(1, 0x80000000), 0x11);
    // Index 0x8001 and the other mirrors read the first page's 0x11, not the second page's 0x22.
    EXPECT_EQ(mem.read1(1, 0x80010000), 0x11);
    EXPECT_EQ(mem.read1(1, 0x9FFF0000), 0x11);
    EXPECT_EQ(mem.read1(1, 0xC0000000), 0x11);
    EXPECT_EQ(mem.read1(1, 0xDFFE0000), 0x11);
    // The first page keeps the file's own bytes up to its end.
    EXPECT_EQ(mem.read2ba(1, 0x8000FFFE), 0xFEFF);
    EXPECT_NE(mem.page(0xDFFF0000), mem.page(0x80000000));  // the CD page keeps its index
    // 0xA001 is a home of its own, so both of the file's pages load and each keeps its own first
    // byte.
    EXPECT_EQ(mem.read1(1, 0xA0000000), 0x11);
    EXPECT_EQ(mem.read1(1, 0xA0010000), 0x22);
    // 0xE001 mirrors 0xA001, so the end of the second page shows there.
    EXPECT_EQ(mem.read2ba(1, 0xE001FFFE), 0xFEFF);
    EXPECT_NE(mem.page(0xB1230000), nullptr);                // missing file: an empty page
    EXPECT_EQ(mem.read4ba(1, 0xB123FFFC), 0u);
    EXPECT_EQ(mem.page(0xB2000000), nullptr);                // empty file: nothing
    EXPECT_EQ(mem.read1(1, 0x06000000), 0);                  // work RAM is not preloaded
    EXPECT_EQ(mem.page(0xF0000000), nullptr);
}

TEST_F(PagesTest, AFileStopsAtTheFirstPageThatMirrorsOneItFilled) {
    const struct {
        const char* line;
        size_t size;
        const char* said;  // after the "<= " line
        uint32_t last;     // address of the file's last byte that is in memory
    } cases[] = {
        {"8000=f.bin", 0x10000, "", 0x8000FFFF},
        {"8000=f.bin", 0x10001, "\tf.bin: page 8001 is a mirror of page 8000: the rest is not loaded\n", 0x8000FFFF},
        {"8000=f.bin", 0x30000, "\tf.bin: page 8001 is a mirror of page 8000: the rest is not loaded\n", 0x8000FFFF},
        {"AFFF=f.bin", 0x20000, "", 0xB000FFFF},  // 0xB000 is a page of its own
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes(c.size, 0x5A);
        bytes[0] = 0xA1;
        // Each 64 KB block after the first starts with its own marker (0xB1, 0xB2). A block
        // written into a mirror would therefore change a byte the checks read.
        for (size_t at = 0x10000; at < c.size; at += 0x10000) bytes[at] = uint8_t(0xB0 + at / 0x10000);
        support::write_file(dir / "f.bin", bytes);
        const std::string out = init_with(std::string("[memory]\n") + c.line + "\n");
        // std::string(c.line, 4) is the index before '=', which init prints back on the "<=" line.
        EXPECT_EQ(out, std::string(c.line, 4) + " <= f.bin\n" + c.said + "\n\n") << c.line << " " << c.size;
        // The index, shifted left 16 bits, is the address of the file's first byte.
        const uint32_t start = uint32_t(std::stoul(std::string(c.line, 4), nullptr, 16)) << 16;
        // With 0x30000 bytes, blocks 2 and 3 would go to 0x8001 and 0x8002, both mirrors of
        // 0x8000. Had either been written, 0x80000000 would no longer read 0xA1.
        EXPECT_EQ(mem.read1(1, start), 0xA1) << c.size;  // the file's start stays where it began
        // For AFFF the file's last byte, at offset 0x1FFFF, sits at 0xB000FFFF, since 0xB000 is a
        // home page and not a mirror of 0xAFFF.
        EXPECT_EQ(mem.read1(1, c.last), bytes[c.last - start]) << c.size;
    }
}

TEST_F(PagesTest, MemorySectionStopsAtFirstMalformedLine) {
    // 'not a line' ends the memory section, so B001 makes no page. The load section after it
    // prints nothing either, leaving only B000's missing-file dot and the two closing newlines.
    std::string out = init_with("[memory]\nB000=none1\nnot a line\nB001=none2\n[load]\nzz=q\n80000000=x\n");
    EXPECT_EQ(out, ".\n\n");
    EXPECT_NE(mem.page(0xB0000000), nullptr);
    EXPECT_EQ(mem.page(0xB0010000), nullptr);
}

TEST_F(PagesTest, LoadSectionCopiesAcrossPagesAndSkipsUnmappedBytes) {
    // 32 bytes counting up from 1, as the reads below show.
    support::write_file(dir / "prog.bin", pattern(0x20, 1));
    // A000 and A001 get empty pages, printed as the two dots. 0xB000 has no page, FFFFFFF8 has
    // only 8 bytes before the address space ends, and 06004000 is loaded before init makes work
    // RAM, so each of these three skips bytes.
    std::string out = init_with(
        "[memory]\nA000=nofile\nA001=nofile\n"
        "[load]\nA000FFF0=prog.bin\nB000FFF0=prog.bin\nFFFFFFF8=prog.bin\n06004000=prog.bin\n0600=missing.bin\n");
    EXPECT_EQ(out,
              "..\n"
              "A000FFF0 <= prog.bin\n"
              "B000FFF0 <= prog.bin\n\tprog.bin: 32 bytes on unmapped pages skipped\n"
              "FFFFFFF8 <= prog.bin\n\tprog.bin: the rest past FFFFFFFF is not loaded\n"
              "\tprog.bin: 8 bytes on unmapped pages skipped\n"
              "06004000 <= prog.bin\n\tprog.bin: 32 bytes on unmapped pages skipped\n"
              "faile load ... <missing.bin>\n\n");
    EXPECT_EQ(mem.read4ba(1, 0xA000FFF0), 0x01020304u);
    // Bytes 0x0F and 0x10 end page 0xA000, and 0x11 and 0x12 start 0xA001. The four-byte read
    // joins them high byte first.
    EXPECT_EQ(mem.read4ba(1, 0xA000FFFE), 0x0F101112u);     // across the page end
    // Offset 0x1F lands at 0xA001000F, and the byte after it stays zero.
    EXPECT_EQ(mem.read1(1, 0xA001000F), 0x20);
    EXPECT_EQ(mem.read1(1, 0xA0010010), 0);
    EXPECT_EQ(mem.read4ba(1, 0x06004000), 0u);               // loaded before work RAM exists
}

TEST_F(PagesTest, NewPagesAreZeroedAndOnlyAtExtraIndexes) {
    init_with("");
    // mnew reports 1 even where it makes nothing. 0x7FFF is no extra index, and 0xC000 and 0x9000
    // are mirrors whose home 0x8000 does not exist yet.
    EXPECT_EQ(mem.mnew(0x7FFF), 1);
    EXPECT_EQ(mem.page(0x7FFF0000), nullptr);
    EXPECT_EQ(mem.mnew(0xC000), 1);
    EXPECT_EQ(mem.page(0xC0000000), nullptr);
    EXPECT_EQ(mem.mnew(0x9000), 1);                      // a mirror of the absent page 0x8000
    EXPECT_EQ(mem.page(0x90000000), nullptr);

    // 0xE005 mirrors 0xA005, so a write through the home shows at the mirror.
    EXPECT_EQ(mem.mnew(0xA005), 1);
    mem.write4ba(1, 0xA005FFFC, 0xCAFEF00D);
    EXPECT_EQ(mem.read4ba(1, 0xE005FFFC), 0xCAFEF00Du);
    EXPECT_EQ(mem.mnew(0xA005), 1);                      // a new page replaces it, zeroed
    EXPECT_EQ(mem.read4ba(1, 0xE005FFFC), 0u);

    EXPECT_EQ(mem.mnew(0x8000), 1);
    uint8_t* p = mem.page(0x80000000);
    ASSERT_NE(p, nullptr);
    // Once 0x8000 exists, all of its mirrors share the one page except 0xDFFF, which stays the
    // drive buffer.
    EXPECT_EQ(mem.page(0x9ABC0000), p);
    EXPECT_EQ(mem.page(0xDFFE0000), p);
    EXPECT_NE(mem.page(0xDFFF0000), p);
    EXPECT_EQ(mem.mnew(0x9000), 1);                      // mirror: page 0x8000 stays
    EXPECT_EQ(mem.page(0x90000000), p);
}

TEST_F(PagesTest, DeleteFreesTheHomePageAndRefusesFixedBlocks) {
    init_with("");
    mem.mnew(0xA005);
    mem.mnew(0x8000);
    uint8_t* cd_page = mem.aspi_buff_addr();
    con.capture_begin();
    mem.mdelete(0xE005);                                  // frees page 0xA005
    mem.mdelete(0x9ABC);                                  // frees page 0x8000 and all its mirrors
    mem.mdelete(0x1234);                                  // nothing there: nothing said
    // Fixed blocks are refused whether named by their home or by a mirror such as 0x2E05. Each
    // refusal prints the index asked for and its home page.
    mem.mdelete(0x0600);
    mem.mdelete(0x2E05);                                  // a mirror of high work RAM
    mem.mdelete(0xDFFF);                                  // home 0x8000, already gone
    EXPECT_EQ(con.capture_end(),
              "0600 is fixed RAM (page 0600): not freed\n"
              "2E05 is fixed RAM (page 0605): not freed\n");
    EXPECT_EQ(mem.page(0xA0050000), nullptr);
    EXPECT_EQ(mem.page(0xE0050000), nullptr);
    EXPECT_EQ(mem.page(0x80000000), nullptr);
    EXPECT_EQ(mem.page(0xC1230000), nullptr);
    // Deleting 0x8000 through its mirror 0xDFFF leaves the drive buffer at 0xDFFF in place.
    EXPECT_EQ(mem.aspi_buff_addr(), cd_page);
    // The refused deletes leave work RAM mapped at its home and at its mirror.
    EXPECT_NE(mem.page(0x06050000), nullptr);
    EXPECT_NE(mem.page(0x2E050000), nullptr);
}

TEST_F(PagesTest, DumpThroughTheBus) {
    init_with("");
    const uint8_t row0[16] = {'H', 'i', 0x00, 0x1F, 0x7F, 0x82, 0xA0, 0x82, 0x20, 0xE0, 0x7F, 'A', 0xA5, 0xFD, 'z', 0x81};
    for (uint32_t i = 0; i < 16; ++i) mem.write1(1, 0x06000000 + i, row0[i]);
    mem.write1(1, 0x06000010, 0x40);  // a trail byte at the next row does not help the last column
    con.capture_begin();
    // One header line and 16 rows of 16, that is 256 bytes from the address.
    mem.dump(0x06000000, 1);
    std::string out = con.capture_end();
    std::string expected = "06000000 +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F 0123456789ABCDEF\n";
    // 82 A0 is a pair; a lead byte before a blank, a 7F or the line's end stands alone.
    expected += "06000000 48 69 00 1F 7F 82 A0 82 20 E0 7F 41 A5 FD 7A 81 Hi...あ. ..A･.z.\n";
    expected += "06000010 40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 @...............\n";
    // Rows 2 to 15 hold the zeros init left.
    for (uint32_t y = 2; y < 16; ++y) {
        char line[80];
        snprintf(line, sizeof line, "%08X 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ................\n",
                 0x06000000 + 16 * y);
        expected += line;
    }
    EXPECT_EQ(out, expected);
}

TEST_F(PagesTest, DumpOfUndecodedAddressesReadsEachByteTwice) {
    init_with("");
    con.capture_begin();
    // Nothing is mapped at 0x70000000, so every byte goes to the device path, which logs one R1
    // line per read. 256 bytes read twice give 512 lines, the last at 0x700000FF.
    mem.dump(0x70000000, 4);
    std::string out = con.capture_end();
    size_t reads = 0;
    // Moving at past each match keeps the same line from being counted twice.
    for (size_t at = 0; (at = out.find("\t<DEVICE>\tR1\t", at)) != std::string::npos; ++at) ++reads;
    EXPECT_EQ(reads, 512u);
    // Unmapped bytes show as FF.
    EXPECT_NE(out.find("70000000 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF ................\n"),
              std::string::npos);
    EXPECT_NE(out.find("\t<DEVICE>\tR1\t700000FF\n"), std::string::npos);
}

TEST_F(PagesTest, OutputStopsAtThePageEnd) {
    init_with("");
    for (uint32_t i = 0; i < 16; ++i) mem.write1(1, 0x0600FFF0 + i, uint8_t(i + 1));
    std::string path = dir / "out.bin";
    // A raw descriptor, because moutput writes to a file descriptor.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // moutput returns the bytes it wrote and never goes past the page of its start address. That
    // is 16 bytes here, and 0x10000 below however large the count.
    EXPECT_EQ(mem.moutput(fd, 0x0600FFF0, 0x100), 16u);
    EXPECT_EQ(mem.moutput(fd, 0x70000000, 0x100), 0u);   // unmapped: nothing
    EXPECT_EQ(mem.moutput(fd, 0x06000000, 0xFFFFFFFF), 0x10000u);
    ::close(fd);
    std::string bytes = support::read_file(path);
    // The file holds just the 16 bytes and the one page, with nothing from the unmapped call.
    ASSERT_EQ(bytes.size(), 16u + 0x10000u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[15], 16);
}

TEST_F(PagesTest, AccessesCrossingAPageEnd) {
    init_with("");
    mem.write1(1, 0x060FFFFF, 0xAB);
    mem.write1(1, 0x06100000, 0xCD);  // 0x06100000 mirrors 0x06000000
    // 0x060FFFFF ends page 0x060F, and the next byte is 0x06100000, the mirror of 0x0600. The
    // two-byte read joins 0xAB and 0xCD high byte first.
    EXPECT_EQ(mem.read2ba(1, 0x060FFFFF), 0xABCD);
    // Bytes 0x060FFFFE and 0x06100001 were never written and read 0.
    EXPECT_EQ(mem.read4ba(1, 0x060FFFFE), 0x00ABCD00u);
    // 01, 02 and 03 land at 0x060FFFFD to 0x060FFFFF, and 04 at 0x06100000, the same byte as
    // 0x06000000.
    mem.write4ba(1, 0x060FFFFD, 0x01020304);
    EXPECT_EQ(mem.read1(1, 0x06000000), 0x04);
    // The next page is unmapped: its bytes read 0xFF and are not written.
    mem.write1(1, 0xDFFFFFFF, 0x77);
    // 0xDFFFFFFF is the drive buffer's last byte. Page 0xE000 maps to the absent 0xA000, so its
    // byte reads FF.
    EXPECT_EQ(mem.read2ba(0, 0xDFFFFFFF), 0x77FF);
    EXPECT_EQ(mem.read4ba(0, 0xDFFFFFFE), 0x0077FFFFu);
    // Only 0x11 and 0x22 land in the drive buffer; 0x33 and 0x44 are dropped.
    mem.write4ba(0, 0xDFFFFFFE, 0x11223344);
    EXPECT_EQ(mem.read2b(0xDFFFFFFE), 0x1122);
    mem.write2ba(0, 0x05A7FFFF, 0xEEFF);               // sound RAM ends, 0x05A8 is unmapped
    EXPECT_EQ(mem.read1(1, 0x05A7FFFF), 0xEE);
    EXPECT_EQ(mem.read4b(0x0007FFFE), 0xFFFFFFFFu);    // boot ROM is no page
    mem.write4b(0x00100000, 0x12345678);               // stores nothing
    EXPECT_EQ(mem.read4b(0x00100000), 0xFFFFFFFFu);
}

}  // namespace
