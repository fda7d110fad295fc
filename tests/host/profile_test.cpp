/*
 * Exercises the ini profile against files made in a fresh temporary directory: integer, string and
 * section reads that match names without case; writes that change one line and keep every other;
 * deletions; a UTF-8 byte-order mark; refused line breaks; and how a write reaches the disk. A
 * write either renames a new file in, writes in place when no temporary can be made, or leaves a
 * read-only file alone. The fixture's `written` helper puts a starting text, applies a list of
 * writes checking each result, and returns the file's text, so each case starts from known bytes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

#include "host/console.h"
#include "host/profile.h"
#include "support/no_temporary.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
protected:
    // Whole-file helpers on the fixture's ini path, so a test states the exact bytes before and
    // after.
    void put(const std::string& text) const { support::write_file(ini, text); }
    std::string get() const { return support::read_file(ini); }

    // One write of a key (a null value deletes it) and whether it succeeds.
    struct Write {
        const char* section;
        const char* key;
        const char* value;
        bool ok = true;
    };
    // The file's text after the writes, starting from text.
    std::string written(const std::string& text, std::initializer_list<Write> writes) const {
        put(text);
        for (const Write& w : writes)
            EXPECT_EQ(profile_write_string(w.section, w.key, w.value, ini), w.ok) << w.section << " " << w.key;
        return get();
    }

    // Declared before `ini`, which is built from it: members are initialised in declaration order,
    // so swapping these two would build `ini` from an unmade directory.
    support::TempDir dir{"profile"};
    const std::string ini = dir / "torvane.ini";
};

struct IntCase {
    const char* value;  // nullptr: no such key
    int def;
    // Unsigned because `profile_get_int` returns an unsigned value: "-1" reads back as 0xFFFFFFFF
    // rather than as a negative number.
    uint32_t expected;
};

TEST_F(ProfileTest, IntegerReads) {
    // The default is used only for a missing key or an empty value; text that is no number at all,
    // like "abc", reads as 0 and not as the default 7.
    const IntCase cases[] = {
        {nullptr, 16, 16},    // missing key: the default
        {"", 16, 16},         // empty value: the default
        {"4", 16, 4},
        {"  42  ", 0, 42},    // trimmed
        {"12abc", 0, 12},     // leading decimal
        {"abc", 7, 0},        // not a number
        {"-1", 0, 0xFFFFFFFFu},
        {"\"8\"", 0, 8},      // quotes removed
    };
    for (const IntCase& c : cases) {
        // A null value leaves the file with the section header alone, so the key is absent rather
        // than empty.
        put(c.value ? std::string("[rti]\nrate_of_Vsync=") + c.value + "\n" : "[rti]\n");
        EXPECT_EQ(profile_get_int("rti", "rate_of_Vsync", c.def, ini), c.expected) << (c.value ? c.value : "(missing)");
    }
    EXPECT_EQ(profile_get_int("rti", "x", 3, dir / "nothing.ini"), 3u);  // no file
}

// "[System]" comes before "[system]", so its 3 wins over the later 9; the comment line before it
// is skipped.
TEST_F(ProfileTest, NamesCompareWithoutCaseAndFirstSectionWins) {
    put("; comment\n[System]\nCartPort = 3\n[other]\ncartport=5\n[system]\ncartport=9\n");
    EXPECT_EQ(profile_get_int("SYSTEM", "cartport", 0, ini), 3u);
    EXPECT_EQ(profile_get_int("other", "CARTPORT", 0, ini), 5u);
    EXPECT_EQ(profile_get_int("missing", "cartport", 1, ini), 1u);
}

TEST_F(ProfileTest, StringReadsTrimUnquoteAndTruncate) {
    // The version value has spaces around it and quotes; the qel_ipl line ends in CR LF; the empty
    // key is present with no value.
    put("[system]\nversion_name =  \"Torvane 0.1\"  \nqel_ipl= ipl.bin\r\nempty=\n");
    char buf[8];
    // An 8-byte buffer holds "Torvane 0.1" cut to 7 characters plus its terminator, and the count
    // returned is the 7 stored.
    EXPECT_EQ(profile_get_string("system", "version_name", "", buf, sizeof buf, ini), 7u);
    EXPECT_STREQ(buf, "Torvane");
    EXPECT_EQ(profile_get_string("system", "version_name", "", ini), "Torvane 0.1");
    EXPECT_EQ(profile_get_string("system", "qel_ipl", "", ini), "ipl.bin");  // CRLF file
    EXPECT_EQ(profile_get_string("system", "empty", "dflt", ini), "");       // present but empty
    EXPECT_EQ(profile_get_string("arcade", "slot1", "board1", ini), "board1");
    // With room for 4, the default "board1" is cut to "boa", 3 characters.
    EXPECT_EQ(profile_get_string("arcade", "slot1", "board1", buf, 4, ini), 3u);
    EXPECT_STREQ(buf, "boa");
    // A zero-size buffer gets nothing, not even a terminator, and the count is 0.
    EXPECT_EQ(profile_get_string("system", "qel_ipl", "", buf, 0, ini), 0u);  // no room: nothing stored
}

// Spaces around '=' are dropped ("A000 = pages.bin" becomes "A000=pages.bin") while spaces inside
// the value stay; comments and blank lines are skipped, a line with no '=' is kept as it is, and
// the section ends at the next header.
TEST_F(ProfileTest, SectionReadGivesKeyValueLinesInFileOrder) {
    put("[memory]\n; extra pages\nA000 = pages.bin\n\n8000=a b.bin\nodd line\n[load]\n06004000=prog.bin\n");
    EXPECT_EQ(profile_get_section("MEMORY", ini),
              (std::vector<std::string>{"A000=pages.bin", "8000=a b.bin", "odd line"}));
    EXPECT_EQ(profile_get_section("load", ini), (std::vector<std::string>{"06004000=prog.bin"}));
    EXPECT_TRUE(profile_get_section("none", ini).empty());
    EXPECT_TRUE(profile_get_section("load", dir / "nothing.ini").empty());
}

// The section is found without case and "SMEM2=2" becomes "smem2=7", the key written as the caller
// gives it; every comment, blank line and trailing comment stays byte for byte.
TEST_F(ProfileTest, WriteReplacesKeepingEveryOtherLine) {
    EXPECT_EQ(written("; top comment\n[system]\nsmem1=1   ; old\n\n# note\nSMEM2=2\n\n[aspi]\nha=255\n",
                      {{"System", "smem2", "7"}}),
              "; top comment\n[system]\nsmem1=1   ; old\n\n# note\nsmem2=7\n\n[aspi]\nha=255\n");
}

// A new key goes after its section's last key line, before the blank line that parts it from the
// next section; "ha=255" has no final newline, so one is added before "id=3"; an unknown section
// is appended at the end.
TEST_F(ProfileTest, WriteAddsKeyAtEndOfItsSectionAndCreatesSectionAndFile) {
    EXPECT_EQ(written("[system]\narea_code=1\n\n[aspi]\nha=255",
                      {{"system", "set_timer", "1"}, {"aspi", "id", "3"}, {"new", "k", "v"}}),
              "[system]\narea_code=1\nset_timer=1\n\n[aspi]\nha=255\nid=3\n[new]\nk=v\n");

    // A file that does not exist yet is made by the write.
    std::string fresh = dir / "fresh.ini";
    EXPECT_TRUE(profile_write_string("system", "backupram", "a.brm", fresh));
    EXPECT_EQ(profile_get_string("system", "backupram", "", fresh), "a.brm");
}

// The added line takes the file's CR LF ending, not a bare LF.
TEST_F(ProfileTest, WriteKeepsCrLfLineEnds) {
    EXPECT_EQ(written("[system]\r\na=1\r\n", {{"system", "b", "2"}}), "[system]\r\na=1\r\nb=2\r\n");
}

// Deleting "backuoram" leaves its look-alike "backupram" untouched.
TEST_F(ProfileTest, NullTextDeletesKeyAndMissingKeyLeavesFileUntouched) {
    put("[system]\nbackupram=x.brm\nbackuoram=y\n");
    EXPECT_TRUE(profile_write_string("system", "backuoram", nullptr, ini));
    EXPECT_EQ(get(), "[system]\nbackupram=x.brm\n");

    struct stat before {};
    ASSERT_EQ(stat(ini.c_str(), &before), 0);
    EXPECT_TRUE(profile_write_string("system", "backuoram", nullptr, ini));
    EXPECT_TRUE(profile_write_string("nosection", "k", nullptr, ini));
    struct stat after {};
    ASSERT_EQ(stat(ini.c_str(), &after), 0);
    // The same inode shows that a delete with nothing to delete leaves the file unwritten.
    EXPECT_EQ(before.st_ino, after.st_ino);  // not rewritten (a rewrite renames a new file in)
    EXPECT_EQ(get(), "[system]\nbackupram=x.brm\n");
    // Deleting from a file that does not exist still reports success.
    EXPECT_TRUE(profile_write_string("s", "k", nullptr, dir / "never.ini"));
    EXPECT_FALSE(fs::exists(dir / "never.ini"));  // deleting from no file creates none
}

// The mark sits before the first header or comment, yet that line still parses; a write keeps the
// mark at the front and appends after the last key.
TEST_F(ProfileTest, ByteOrderMarkOfAUtf8FileIsNoPartOfTheFirstLine) {
    put("\xEF\xBB\xBF[system]\ncartport=3\n");
    EXPECT_EQ(profile_get_int("system", "cartport", 0, ini), 3u);
    const std::string marked = "\xEF\xBB\xBF; comment\n[memory]\n8000=a.bin\n";
    put(marked);
    EXPECT_EQ(profile_get_section("memory", ini), (std::vector<std::string>{"8000=a.bin"}));
    EXPECT_EQ(written(marked, {{"memory", "A000", "b.bin"}}), marked + "A000=b.bin\n");
}

// Each of the four writes is refused, whether the line break is in the value (LF or a lone CR),
// the key, or the section, and even when it is a deletion, so no write can inject a line of its
// own.
TEST_F(ProfileTest, LineBreakInAWrittenNameOrValueIsRefusedAndTheFileKept) {
    EXPECT_EQ(written("[system]\nbackupram=a.brm\n", {{"system", "backupram", "x.brm\n[memory]\n8000=y", false},
                                                       {"system", "backupram", "x.brm\r", false},
                                                       {"system", "k\nj", "1", false},
                                                       {"sys\ntem", "k", nullptr, false}}),
              "[system]\nbackupram=a.brm\n");
}

// A changed inode shows the new text was written to a new file and renamed over the old; a single
// directory entry shows no temporary is left.
TEST_F(ProfileTest, WriteGoesThroughRenameAndLeavesNoTemporary) {
    put("[a]\nk=1\n");
    struct stat before {};
    ASSERT_EQ(stat(ini.c_str(), &before), 0);
    EXPECT_TRUE(profile_write_string("a", "k", "2", ini));
    struct stat after {};
    ASSERT_EQ(stat(ini.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    size_t files = 0;
    for (auto& e : fs::directory_iterator(dir.path())) (void)e, ++files;
    EXPECT_EQ(files, 1u);
}

// The link stays a link, the target keeps 0600, and the conf directory ends with only the real
// file, so the temporary was made beside the target.
TEST_F(ProfileTest, AWriteReachesTheFileALinkNamesAndKeepsItsPermissions) {
    // The user keeps the real file elsewhere and links it in; it is private to them.
    ASSERT_EQ(fs::create_directory(dir / "conf"), true);
    const std::string real = dir / "conf/mine.ini";
    std::ofstream(real, std::ios::binary) << "[system]\nsmem1= 0\n";
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    ASSERT_EQ(symlink("conf/mine.ini", ini.c_str()), 0);

    // The value is written as given, leading space and all ("smem1= 7"), yet reads back trimmed as
    // 7.
    EXPECT_TRUE(profile_write_string("system", "smem1", " 7", ini));
    EXPECT_TRUE(profile_write_string("aspi", "ha", "255", ini));
    struct stat st {};
    ASSERT_EQ(lstat(ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(get(), "[system]\nsmem1= 7\n[aspi]\nha=255\n");  // read through the link
    EXPECT_EQ(profile_get_int("system", "smem1", 0, ini), 7u);
    size_t files = 0;
    for (auto& e : fs::directory_iterator(dir / "conf")) (void)e, ++files;
    EXPECT_EQ(files, 1u);
}

// Five calls, read and write alike, yield a single console line between them; the reads give their
// defaults and the writes fail.
TEST_F(ProfileTest, AnIniThatIsAFifoReadsAsMissingIsNeverWrittenAndIsSaidOnce) {
    // Nothing writes the FIFO: a read that opened it would wait for ever.
    ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0);
    con.capture_begin();
    EXPECT_EQ(profile_get_int("rti", "count_of_dot", 4, ini), 4u);
    EXPECT_EQ(profile_get_string("system", "version_name", "none", ini), "none");
    EXPECT_TRUE(profile_get_section("memory", ini).empty());
    EXPECT_FALSE(profile_write_string("system", "smem1", "1", ini));
    EXPECT_FALSE(profile_write_string("system", "backupram", nullptr, ini));
    EXPECT_EQ(con.capture_end(), ini + " is a FIFO, not a regular file: not opened\n");
    struct stat st {};
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A write whose directory does not exist fails rather than making the directories.
TEST_F(ProfileTest, WriteIntoMissingDirectoryFails) {
    EXPECT_FALSE(profile_write_string("a", "k", "1", dir / "no/such/dir/x.ini"));
}

// With the directory read-and-enter only, no temporary can be made there, so both the change and
// the deletion go into the file itself.
TEST_F(ProfileTest, UnwritableDirectoryIsWrittenInPlace) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere (a taken temporary name stands in for it below)";
    put("[a]\nk=1\nj=22\n");
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(profile_write_string("a", "k", "2", ini));
    EXPECT_TRUE(profile_write_string("a", "j", nullptr, ini));
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(get(), "[a]\nk=2\n");
}

// A taken temporary name forces in-place writing; deleting the long backupram line shortens the
// text, so the file must also be cut to its new length or the old tail would stay behind.
TEST_F(ProfileTest, WhereNoTemporaryFileCanBeMadeTheFileIsWrittenInPlace) {
    put("; mine\n[system]\nsmem1= 0\nbackupram=a-long-name.brm\n");
    ASSERT_EQ(chmod(ini.c_str(), 0600), 0);
    struct stat before {};
    ASSERT_EQ(stat(ini.c_str(), &before), 0);
    ASSERT_TRUE(support::take_temporary_name(ini));
    con.capture_begin();
    EXPECT_TRUE(profile_write_string("system", "smem1", " 7", ini));
    EXPECT_TRUE(profile_write_string("system", "backupram", nullptr, ini));  // the file gets shorter
    EXPECT_TRUE(profile_write_string("aspi", "ha", "255", ini));
    // In-place writing says nothing on the console.
    EXPECT_EQ(con.capture_end(), "");
    EXPECT_EQ(get(), "; mine\n[system]\nsmem1= 7\n[aspi]\nha=255\n");
    struct stat after {};
    ASSERT_EQ(stat(ini.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
}

// A read-only file keeps its bytes, inode and mode 0444; every write still reports success, and
// one caution line covers the whole run of writes.
TEST_F(ProfileTest, AReadOnlyIniKeepsItsBytesAndIsSaidOnceUntilItIsWritableAgain) {
    const std::string text = "; frozen\n[system]\nsmem1= 3\nbackupram=a.brm\n";
    put(text);
    ASSERT_EQ(chmod(ini.c_str(), 0444), 0);  // root too leaves it alone
    struct stat before {};
    ASSERT_EQ(stat(ini.c_str(), &before), 0);
    const std::string line = "<Caution> ini keys not written: " + ini + " is read-only\n";
    con.capture_begin();
    // A quit's writes: each key's writer sees no failure, so adds no line of its own.
    EXPECT_TRUE(profile_write_string("system", "smem1", " 0", ini));
    EXPECT_TRUE(profile_write_string("system", "set_timer", "0", ini));
    EXPECT_TRUE(profile_write_string("system", "backupram", nullptr, ini));
    EXPECT_TRUE(profile_write_string("aspi", "ha", "255", ini));
    // There is no such key, so no write is needed and nothing more is said.
    EXPECT_TRUE(profile_write_string("system", "backuoram", nullptr, ini));  // nothing to delete: nothing said
    EXPECT_EQ(con.capture_end(), line);
    EXPECT_EQ(get(), text);
    struct stat after {};
    ASSERT_EQ(stat(ini.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_EQ(profile_get_int("system", "smem1", 0, ini), 3u);  // reads as ever

    // Made writable, it is written; made read-only again, it is said again.
    ASSERT_EQ(chmod(ini.c_str(), 0644), 0);
    con.capture_begin();
    EXPECT_TRUE(profile_write_string("system", "smem1", " 5", ini));
    ASSERT_EQ(chmod(ini.c_str(), 0444), 0);
    EXPECT_TRUE(profile_write_string("system", "smem1", " 6", ini));
    EXPECT_EQ(con.capture_end(), line);
    // 5, not 6: the write of " 6" met the read-only file and was not made.
    EXPECT_EQ(profile_get_int("system", "smem1", 0, ini), 5u);
}

// Backslashes become slashes; a name with neither separator is returned unchanged.
TEST(ProfilePath, AcceptsBothSeparators) {
    EXPECT_EQ(profile_path("roms\\ipl.bin"), "roms/ipl.bin");
    EXPECT_EQ(profile_path("roms/sub\\b.brm"), "roms/sub/b.brm");
    EXPECT_EQ(profile_path("plain.bin"), "plain.bin");
}

}  // namespace
