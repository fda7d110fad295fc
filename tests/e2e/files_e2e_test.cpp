// The real program, headless, with files that are not what they seem: an ini file and a
// backup RAM file that are FIFOs (nothing at the other end, so an open that waited
// would hang the start or the quit), an ini file that is a link to a private file, and
// an ini file and a backup RAM file that the user made read-only.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "program_runner.h"

namespace {

using FilesE2E = e2e::ProgramTest;

TEST_F(FilesE2E, AnIniThatIsAFifoIsSaidOnceAndTheProgramStartsAndQuits) {
    ASSERT_EQ(mkfifo(ini().c_str(), 0600), 0);
    e2e::ProgramRunner p(dir.path());
    ASSERT_TRUE(p.wait_for(e2e::kTags)) << p.output();
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0) << p.output();
    EXPECT_EQ(support::count_of(p.output(), "torvane.ini is a FIFO, not a regular file: not opened\n"), 1u) << p.output();
    struct stat st {};
    ASSERT_EQ(stat(ini().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));  // never replaced by a file of ours
}

TEST_F(FilesE2E, ABackupRamFileThatIsAFifoIsRefusedAndQuitStillEnds) {
    ASSERT_EQ(mkfifo((dir / "b.brm").c_str(), 0600), 0);
    support::write_file(ini(), "[system]\nbackupram=b.brm\n");
    e2e::ProgramRunner p(dir.path());
    ASSERT_TRUE(p.wait_for(e2e::kTags)) << p.output();
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0) << p.output();
    // Once at the load, once at the save; the save drops the key it cannot write to.
    EXPECT_EQ(support::count_of(p.output(), "b.brm is a FIFO, not a regular file: not opened\n"), 2u) << p.output();
    EXPECT_EQ(support::read_file(ini()).find("backupram"), std::string::npos) << support::read_file(ini());
}

TEST_F(FilesE2E, TheIniIsWrittenThroughItsLinkAndKeepsItsPermissions) {
    ASSERT_EQ(mkdir((dir / "conf").c_str(), 0700), 0);
    const std::string real = dir / "conf/mine.ini";
    support::write_file(real, "; kept\n[system]\nversion_name=linked\n");
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    ASSERT_EQ(symlink("conf/mine.ini", ini().c_str()), 0);
    e2e::ProgramRunner p(dir.path());
    ASSERT_TRUE(p.wait_for(e2e::kTags)) << p.output();
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0) << p.output();
    struct stat st {};
    ASSERT_EQ(lstat(ini().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const std::string text = support::read_file(real);
    EXPECT_EQ(text.rfind("; kept\n[system]\nversion_name=linked\n", 0), 0u) << text;
    EXPECT_NE(text.find("smem1="), std::string::npos) << text;  // the SMPC's keys
    EXPECT_NE(text.find("[aspi]"), std::string::npos) << text;  // the drive's
}

TEST_F(FilesE2E, AReadOnlyIniAndBackupRamFileAreLeftAloneWithOneLineEachAtQuit) {
    const std::string text = "; frozen\n[system]\nbackupram=ro.brm\nsmem1= 9\n";
    support::write_file(ini(), text);
    const std::string image(0x8000, '\x5A');
    support::write_file(dir / "ro.brm", image);
    // Root, as the tests run in CI, may write both: the marks alone keep them.
    ASSERT_EQ(chmod(ini().c_str(), 0444), 0);
    ASSERT_EQ(chmod((dir / "ro.brm").c_str(), 0444), 0);
    struct stat ini_before {}, brm_before {};
    ASSERT_EQ(stat(ini().c_str(), &ini_before), 0);
    ASSERT_EQ(stat((dir / "ro.brm").c_str(), &brm_before), 0);

    e2e::ProgramRunner p(dir.path());
    ASSERT_TRUE(p.wait_for(e2e::kTags)) << p.output();
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0) << p.output();
    const std::string out = p.output();
    EXPECT_EQ(support::count_of(out, "Internal Backup RAM Loading ro.brm ...\n"), 1u) << out;
    EXPECT_EQ(support::count_of(out, "<Caution> ini keys not written: " + ini() + " is read-only\n"), 1u) << out;
    EXPECT_EQ(support::count_of(out, "Internal Backup RAM not saved: ro.brm is read-only\n"), 1u) << out;
    EXPECT_EQ(support::count_of(out, "torvane.ini"), 1u) << out;  // no line per key
    EXPECT_EQ(support::count_of(out, "ro.brm"), 2u) << out;

    EXPECT_EQ(support::read_file(ini()), text);
    EXPECT_EQ(support::read_file(dir / "ro.brm"), image);
    struct stat ini_after {}, brm_after {};
    ASSERT_EQ(stat(ini().c_str(), &ini_after), 0);
    ASSERT_EQ(stat((dir / "ro.brm").c_str(), &brm_after), 0);
    EXPECT_EQ(ini_after.st_ino, ini_before.st_ino);
    EXPECT_EQ(brm_after.st_ino, brm_before.st_ino);
    EXPECT_EQ(ini_after.st_mode & 07777, 0444u);
    EXPECT_EQ(brm_after.st_mode & 07777, 0444u);
}

}  // namespace
