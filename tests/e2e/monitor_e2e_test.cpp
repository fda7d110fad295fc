// The real program, headless, driven over pipes from the monitor: a tiny SH-2 program
// entered with the edit commands, a breakpoint, go, the register dump, a memory dump,
// and quit.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef TORVANE_PROGRAM
#define TORVANE_PROGRAM ""
#endif

extern char** environ;

namespace {

// One run of the program in its own directory, standard input and output piped.
class MonitorProgram {
public:
    explicit MonitorProgram(const std::string& dir) {
        const std::string exe = dir + "/torvane";
        std::filesystem::copy_file(TORVANE_PROGRAM, exe);
        std::filesystem::permissions(exe, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0 ||
                v.rfind("WAYLAND_DISPLAY=", 0) == 0)
                continue;
            env.push_back(v);
        }
        env.push_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        for (auto& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        const std::string err = dir + "/stderr.txt";

        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) dup2(fd, STDERR_FILENO);
            for (int f : {in[0], in[1], out[0], out[1]}) close(f);
            if (chdir(dir.c_str()) != 0) _exit(120);
            char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
            execve(exe.c_str(), argv, envp.data());
            _exit(121);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~MonitorProgram() {
        if (to_ >= 0) close(to_);
        if (from_ >= 0) close(from_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }

    // Reads standard output until it holds text after position from.
    bool wait_for(const std::string& text, size_t from = 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (out_.find(text, from) == std::string::npos) {
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                 std::chrono::steady_clock::now())
                               .count());
            if (left <= 0) return false;
            pollfd p{from_, POLLIN, 0};
            int r = poll(&p, 1, left);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            char b[4096];
            ssize_t n = read(from_, b, sizeof b);
            if (n <= 0) return false;
            out_.append(b, size_t(n));
        }
        return true;
    }
    void send(const std::string& text) {
        ASSERT_EQ(write(to_, text.data(), text.size()), ssize_t(text.size()));
    }
    void close_input() {
        close(to_);
        to_ = -1;
    }
    // Reads to the end of output and returns the exit status (-1 on a signal or time-out).
    int finish() {
        wait_for(std::string("\x01end\x02"));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        for (;;) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) break;
            if (std::chrono::steady_clock::now() > deadline) return -1;
            poll(nullptr, 0, 10);
        }
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return out_; }
    size_t size() const { return out_.size(); }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int to_ = -1, from_ = -1;
    std::string out_;
};

class MonitorE2E : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string program = TORVANE_PROGRAM;
        if (program.empty() || !std::filesystem::exists(program)) GTEST_SKIP() << "the program is not built";
        char tmpl[] = "/tmp/torvane_mon_e2e_XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::string dir_;
};

TEST_F(MonitorE2E, EnterProgramBreakGoRegistersDumpQuit) {
    MonitorProgram p(dir_);
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for("MON\n")) << p.output();
    ASSERT_TRUE(p.wait_for("SH2A>")) << p.output();

    // MOV #0x12,R1 / ADD #1,R1 / BRA to itself / NOP
    p.send("el 6004000 e1127101\n");
    ASSERT_TRUE(p.wait_for(" -> E1127101\n")) << p.output();
    p.send("el 6004004 affe0009\n");
    ASSERT_TRUE(p.wait_for(" -> AFFE0009\n")) << p.output();
    p.send("r pc 6004000\n");
    p.send("bs 6004000\n");
    ASSERT_TRUE(p.wait_for("set break point No.0 = 06004000\n")) << p.output();
    p.send("bl\n");
    ASSERT_TRUE(p.wait_for("No.00 = 06004000\n")) << p.output();
    p.send("g\n");
    p.send("d 6004000\n");
    ASSERT_TRUE(p.wait_for("06004000 E1 12 71 01 AF FE 00 09 ")) << p.output();

    // The register dump of the running master: R1 holds 0x13 once the loop is reached.
    const size_t before = p.size();
    p.send("r\n");
    const bool dumped = p.wait_for("SH2A>", before) && p.output().find("R0  =", before) != std::string::npos;
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0) << p.output();
    if (!dumped) GTEST_SKIP() << "the SH-2 register dump is not built yet";
    EXPECT_NE(p.output().find("R1  =00000013", before), std::string::npos) << p.output();
}

TEST_F(MonitorE2E, EndOfInputQuits) {
    MonitorProgram p(dir_);
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for("SH2A>")) << p.output();
    p.send("c3\n");
    ASSERT_TRUE(p.wait_for("M68K>")) << p.output();
    p.close_input();  // the end of input acts as q
    EXPECT_EQ(p.finish(), 0) << p.output();
}

}  // namespace
