// The real program, run headless from a temporary program directory with its
// standard input and output piped: the thread tags, the program directory, and a clean
// teardown on the monitor's quit or the end of input.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef TORVANE_PROGRAM
#define TORVANE_PROGRAM ""
#endif

extern char** environ;

namespace {

const char kTags[] = "RTI,SH2A,SH2B,MC68K,DSP1,DrawDDS,MON\n";

std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
}

std::string make_dir(const char* tag) {
    std::string t = std::string("/tmp/torvane_e2e_") + tag + "_XXXXXX";
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back('\0');
    return mkdtemp(buf.data());
}

// One run of the program: started in work_dir, copied into prog_dir.
class Program {
public:
    Program(const std::string& prog_dir, const std::string& work_dir, bool keep_display_env = false) {
        const std::string exe = prog_dir + "/torvane";
        EXPECT_EQ(std::system(("cp '" + std::string(TORVANE_PROGRAM) + "' '" + exe + "'").c_str()), 0);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0 ||
                v.rfind("WAYLAND_DISPLAY=", 0) == 0)
                continue;
            env.push_back(v);
        }
        if (!keep_display_env) env.push_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        for (auto& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        const std::string err = prog_dir + "/stderr.txt";

        int in[2], out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) dup2(fd, STDERR_FILENO);
            for (int f : {in[0], in[1], out[0], out[1]}) close(f);
            if (chdir(work_dir.c_str()) != 0) _exit(120);
            char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
            execve(exe.c_str(), argv, envp.data());
            _exit(121);
        }
        close(in[0]);
        close(out[1]);
        to_child_ = in[1];
        from_child_ = out[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~Program() {
        if (to_child_ >= 0) close(to_child_);
        if (from_child_ >= 0) close(from_child_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }

    // Reads standard output until it holds text (true) or the program ends or the time
    // runs out (false).
    bool wait_for(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (out_.find(text) == std::string::npos) {
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                               deadline - std::chrono::steady_clock::now()).count());
            if (left <= 0) return false;
            pollfd p{from_child_, POLLIN, 0};
            int r = poll(&p, 1, left);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            char b[4096];
            ssize_t n = read(from_child_, b, sizeof b);
            if (n <= 0) return false;
            out_.append(b, size_t(n));
        }
        return true;
    }
    void send(const std::string& text) { ASSERT_EQ(write(to_child_, text.data(), text.size()), ssize_t(text.size())); }
    void close_input() {
        close(to_child_);
        to_child_ = -1;
    }
    // Reads the rest of the output and returns the exit status (-1 on a time-out or a
    // signal).
    int finish() {
        wait_for(std::string("\x01never\x02"));  // to the end of output, or the time-out
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) break;
            if (std::chrono::steady_clock::now() > deadline) return -1;
            // The pipe has closed; the process is in its last steps.
            pollfd none{-1, 0, 0};
            poll(&none, 0, 10);
        }
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return out_; }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int to_child_ = -1, from_child_ = -1;
    std::string out_;
};

class StartupE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(TORVANE_PROGRAM).empty()) GTEST_SKIP() << "built without the Qt front end";
        prog_ = make_dir("prog");
        work_ = make_dir("work");
    }
    void TearDown() override { std::system(("rm -rf '" + prog_ + "' '" + work_ + "'").c_str()); }
    std::string ini() const { return prog_ + "/torvane.ini"; }
    std::string prog_, work_;
};

TEST_F(StartupE2E, TagsInRoleOrderAndCleanExitOnQuit) {
    write_file(ini(), "[system]\nversion_name=Torvane e2e\n");
    Program p(prog_, work_);
    ASSERT_TRUE(p.wait_for(kTags)) << p.output();
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0) << read_file(prog_ + "/stderr.txt");
    EXPECT_NE(p.output().find(kTags), std::string::npos) << p.output();
}

TEST_F(StartupE2E, ProgramDirectoryIsTheCurrentDirectoryAndHoldsTheIni) {
    write_file(ini(), "[rti]\ncount_of_dot=4\n");
    Program p(prog_, work_);
    ASSERT_TRUE(p.wait_for(kTags)) << p.output();
    // Relative file names in the ini resolve against the current directory, which is
    // now the program directory, wherever the program was started from.
    char cwd[4096];
    ssize_t n = readlink(("/proc/" + std::to_string(p.pid()) + "/cwd").c_str(), cwd, sizeof cwd - 1);
    ASSERT_GT(n, 0);
    char real_prog[4096];
    ASSERT_NE(realpath(prog_.c_str(), real_prog), nullptr);
    EXPECT_EQ(std::string(cwd, size_t(n)), std::string(real_prog));
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0);
    // The keys went to the program directory's ini, none to the starting directory.
    EXPECT_NE(read_file(ini()).find("[aspi]"), std::string::npos) << read_file(ini());
    EXPECT_NE(access((work_ + "/torvane.ini").c_str(), F_OK), 0);
}

TEST_F(StartupE2E, RelativeFileNamesInTheIniResolveAgainstTheProgramDirectory) {
    // The boot ROM and the backup RAM file are named relative to the program directory,
    // with either separator, while the program starts in another directory.
    ASSERT_EQ(mkdir((prog_ + "/roms").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((prog_ + "/save").c_str(), 0755), 0);
    write_file(prog_ + "/roms/boot.bin", std::string(1024, '\x09'));
    write_file(ini(), "[system]\nqel_ipl=roms\\boot.bin\nbackupram=save/torvane.brm\n");
    Program p(prog_, work_);
    ASSERT_TRUE(p.wait_for(kTags)) << p.output();
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0);
    EXPECT_EQ(p.output().find("<Caution> IPL file not found"), std::string::npos) << p.output();
    EXPECT_NE(p.output().find("Internal Backup RAM Saving save/torvane.brm ...\n"), std::string::npos)
        << p.output();
    EXPECT_EQ(read_file(prog_ + "/save/torvane.brm").size(), 32768u);
    // The backup RAM is saved before the drive keys go into the ini.
    struct stat bram_st {}, ini_st {};
    ASSERT_EQ(stat((prog_ + "/save/torvane.brm").c_str(), &bram_st), 0);
    ASSERT_EQ(stat(ini().c_str(), &ini_st), 0);
    EXPECT_LE(std::make_pair(bram_st.st_mtim.tv_sec, bram_st.st_mtim.tv_nsec),
              std::make_pair(ini_st.st_mtim.tv_sec, ini_st.st_mtim.tv_nsec));
    EXPECT_NE(read_file(ini()).find("[aspi]"), std::string::npos);
    EXPECT_NE(access((work_ + "/save").c_str(), F_OK), 0);

    // The same ini without the boot ROM in the program directory: it is missed.
    std::system(("rm -rf '" + prog_ + "/roms'").c_str());
    Program again(prog_, work_);
    ASSERT_TRUE(again.wait_for(kTags)) << again.output();
    again.send("q\n");
    EXPECT_EQ(again.finish(), 0);
    EXPECT_NE(again.output().find("<Caution> IPL file not found\n"), std::string::npos) << again.output();
}

TEST_F(StartupE2E, EndOfInputTearsDownCleanlyAndWritesTheKeysInOrder) {
    write_file(ini(), "[rti]\nrate_of_Vsync=16\n");
    Program p(prog_, work_);
    p.close_input();
    EXPECT_EQ(p.finish(), 0) << read_file(prog_ + "/stderr.txt");
    EXPECT_NE(p.output().find(kTags), std::string::npos) << p.output();
    const std::string text = read_file(ini());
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
    write_file(ini(), "[rti]\ncount_of_dot=4\n");
    Program p(prog_, work_);
    ASSERT_TRUE(p.wait_for(kTags)) << p.output();
    kill(p.pid(), SIGINT);
    EXPECT_EQ(p.finish(), 0);
    EXPECT_NE(read_file(ini()).find("[aspi]"), std::string::npos) << read_file(ini());
}

TEST_F(StartupE2E, MissingIniGivesEveryDefault) {
    Program p(prog_, work_);
    ASSERT_TRUE(p.wait_for(kTags)) << p.output();
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0);
    const std::string text = read_file(ini());
    EXPECT_NE(text.find("ha=255"), std::string::npos) << text;
    EXPECT_NE(text.find("lun=255"), std::string::npos) << text;
}

TEST_F(StartupE2E, RunsHeadlessWithoutADisplayOfItsOwnAccord) {
    Program p(prog_, work_, /*keep_display_env=*/true);  // no DISPLAY, no platform named
    ASSERT_TRUE(p.wait_for(kTags)) << read_file(prog_ + "/stderr.txt");
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0);
}

}  // namespace
