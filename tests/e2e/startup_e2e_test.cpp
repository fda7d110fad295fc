// The real program, run headless from a temporary program directory with its
// standard input and output piped: the thread tags, the program directory, and a clean
// teardown on the monitor's quit or the end of input.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "program_runner.h"

namespace {

// One run of the program: copied into dir, started in work.
using Program = e2e::ProgramRunner;

class StartupE2E : public e2e::ProgramTest {
protected:
    support::TempDir work{"e2e_work"};
};

TEST_F(StartupE2E, TagsInRoleOrderAndCleanExitOnQuit) {
    support::write_file(ini(), "[system]\nversion_name=Torvane e2e\n");
    Program p(dir.path(), work.path());
    ASSERT_TRUE(p.wait_for(e2e::kTags)) << p.output();
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0) << support::read_file(dir / "stderr.txt");
    EXPECT_NE(p.output().find(e2e::kTags), std::string::npos) << p.output();
}

TEST_F(StartupE2E, ProgramDirectoryIsTheCurrentDirectoryAndHoldsTheIni) {
    support::write_file(ini(), "[rti]\ncount_of_dot=4\n");
    Program p(dir.path(), work.path());
    ASSERT_TRUE(p.wait_for(e2e::kTags)) << p.output();
    // Relative file names in the ini resolve against the current directory, which is
    // now the program directory, wherever the program was started from.
    char cwd[4096];
    ssize_t n = readlink(("/proc/" + std::to_string(p.pid()) + "/cwd").c_str(), cwd, sizeof cwd - 1);
    ASSERT_GT(n, 0);
    char real_prog[4096];
    ASSERT_NE(realpath(dir.path().c_str(), real_prog), nullptr);
    EXPECT_EQ(std::string(cwd, size_t(n)), std::string(real_prog));
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0);
    // The keys went to the program directory's ini, none to the starting directory.
    EXPECT_NE(support::read_file(ini()).find("[aspi]"), std::string::npos) << support::read_file(ini());
    EXPECT_NE(access((work / "torvane.ini").c_str(), F_OK), 0);
}

TEST_F(StartupE2E, RelativeFileNamesInTheIniResolveAgainstTheProgramDirectory) {
    // The boot ROM and the backup RAM file are named relative to the program directory,
    // with either separator, while the program starts in another directory.
    ASSERT_EQ(mkdir((dir / "roms").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "save").c_str(), 0755), 0);
    support::write_file(dir / "roms/boot.bin", std::string(1024, '\x09'));
    support::write_file(ini(), "[system]\nqel_ipl=roms\\boot.bin\nbackupram=save/torvane.brm\n");
    Program p(dir.path(), work.path());
    ASSERT_TRUE(p.wait_for(e2e::kTags)) << p.output();
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0);
    EXPECT_EQ(p.output().find("<Caution> IPL file not found"), std::string::npos) << p.output();
    EXPECT_NE(p.output().find("Internal Backup RAM Saving save/torvane.brm ...\n"), std::string::npos)
        << p.output();
    EXPECT_EQ(support::read_file(dir / "save/torvane.brm").size(), 32768u);
    // The backup RAM is saved before the drive keys go into the ini.
    struct stat bram_st {}, ini_st {};
    ASSERT_EQ(stat((dir / "save/torvane.brm").c_str(), &bram_st), 0);
    ASSERT_EQ(stat(ini().c_str(), &ini_st), 0);
    EXPECT_LE(std::make_pair(bram_st.st_mtim.tv_sec, bram_st.st_mtim.tv_nsec),
              std::make_pair(ini_st.st_mtim.tv_sec, ini_st.st_mtim.tv_nsec));
    EXPECT_NE(support::read_file(ini()).find("[aspi]"), std::string::npos);
    EXPECT_NE(access((work / "save").c_str(), F_OK), 0);

    // The same ini without the boot ROM in the program directory: it is missed.
    std::filesystem::remove_all(dir / "roms");
    Program again(dir.path(), work.path());
    ASSERT_TRUE(again.wait_for(e2e::kTags)) << again.output();
    again.send("q\n");
    EXPECT_EQ(again.finish(), 0);
    EXPECT_NE(again.output().find("<Caution> IPL file not found\n"), std::string::npos) << again.output();
}

TEST_F(StartupE2E, EndOfInputTearsDownCleanlyAndWritesTheKeysInOrder) {
    support::write_file(ini(), "[rti]\nrate_of_Vsync=16\n");
    Program p(dir.path(), work.path());
    p.close_input();
    EXPECT_EQ(p.finish(), 0) << support::read_file(dir / "stderr.txt");
    EXPECT_NE(p.output().find(e2e::kTags), std::string::npos) << p.output();
    const std::string text = support::read_file(ini());
    // Each writer adds its section at the end when it is missing, so the sections show
    // the order of the writes: the SMPC's keys (section system) before the drive's.
    size_t aspi = text.find("[aspi]");
    ASSERT_NE(aspi, std::string::npos) << text;
    for (const char* key : {"ha=", "id=", "lun="}) EXPECT_NE(text.find(key, aspi), std::string::npos) << key;
    size_t system = text.find("[system]");
    if (system != std::string::npos) {
        EXPECT_LT(system, aspi) << text;
    }
}

TEST_F(StartupE2E, InterruptFromTheTerminalTearsDownCleanly) {
    support::write_file(ini(), "[rti]\ncount_of_dot=4\n");
    Program p(dir.path(), work.path());
    ASSERT_TRUE(p.wait_for(e2e::kTags)) << p.output();
    p.send_signal(SIGINT);
    EXPECT_EQ(p.finish(), 0);
    EXPECT_NE(support::read_file(ini()).find("[aspi]"), std::string::npos) << support::read_file(ini());
}

TEST_F(StartupE2E, MissingIniGivesEveryDefault) {
    Program p(dir.path(), work.path());
    ASSERT_TRUE(p.wait_for(e2e::kTags)) << p.output();
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0);
    const std::string text = support::read_file(ini());
    EXPECT_NE(text.find("ha=255"), std::string::npos) << text;
    EXPECT_NE(text.find("lun=255"), std::string::npos) << text;
}

TEST_F(StartupE2E, RunsHeadlessWithoutADisplayOfItsOwnAccord) {
    Program p(dir.path(), work.path(), {}, /*keep_display_env=*/true);  // no DISPLAY, no platform named
    ASSERT_TRUE(p.wait_for(e2e::kTags)) << support::read_file(dir / "stderr.txt");
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0);
}

}  // namespace
