// One run of the built program for the end-to-end tests: copied into a program
// directory of its own, started (in that directory or another) with its standard input
// and output piped and its standard error in <program directory>/stderr.txt, on Qt's
// offscreen platform unless asked otherwise. Plus the fixture the tests share.
#pragma once
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/temp_dir.h"
#include "support/text.h"

#ifndef TORVANE_PROGRAM
#define TORVANE_PROGRAM ""
#endif

extern char** environ;

namespace e2e {

// The thread tags, in role order, that the program prints once its threads run.
inline constexpr char kTags[] = "RTI,SH2A,SH2B,MC68K,DSP1,DrawDDS,MON\n";

// How long one wait for the program may last: only against a hang. A starved machine
// gives the program's threads a sliver of one CPU, where its start alone, or a frame
// drawn in full, can take a minute.
inline constexpr int kWaitSeconds = 300;

// A test of the built program, skipped when there is none, with a directory of its own
// for the program (dir).
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string program = TORVANE_PROGRAM;
        if (program.empty() || !std::filesystem::exists(program)) GTEST_SKIP() << "the program is not built";
    }
    std::string ini() const { return dir / "torvane.ini"; }

    support::TempDir dir{"e2e"};
};

class ProgramRunner {
public:
    using Clock = std::chrono::steady_clock;

    // work_dir is where it starts ("" = the program directory), extra_env holds
    // NAME=value words added to the environment, and keep_display_env names no Qt
    // platform: the program then picks its own.
    explicit ProgramRunner(const std::string& prog_dir, const std::string& work_dir = "",
                           const std::vector<std::string>& extra_env = {}, bool keep_display_env = false) {
        const std::string exe = prog_dir + "/torvane";
        // Copied beside it and renamed over it: a copy from an earlier run may still be
        // held by the kernel for a moment after that run ends, and cannot be written.
        const std::string fresh = exe + ".new";
        std::error_code ec;
        std::filesystem::copy_file(TORVANE_PROGRAM, fresh, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec)
            std::filesystem::permissions(fresh, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        if (!ec) std::filesystem::rename(fresh, exe, ec);
        if (ec) {
            ADD_FAILURE() << "cannot copy " << TORVANE_PROGRAM << " to " << exe << ": " << ec.message();
            return;
        }
        // The display, the platform and our own switches come from the test alone.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0 ||
                v.rfind("WAYLAND_DISPLAY=", 0) == 0 || v.rfind("TORVANE_", 0) == 0)
                continue;
            env.push_back(v);
        }
        if (!keep_display_env) env.push_back("QT_QPA_PLATFORM=offscreen");
        for (const auto& v : extra_env) env.push_back(v);
        std::vector<char*> envp;
        for (auto& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        const std::string err = prog_dir + "/stderr.txt";
        const std::string work = work_dir.empty() ? prog_dir : work_dir;

        int in[2], out[2];
        if (pipe(in) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        if (pipe(out) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            close(in[0]);
            close(in[1]);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) dup2(fd, STDERR_FILENO);
            for (int f : {in[0], in[1], out[0], out[1]}) close(f);
            if (chdir(work.c_str()) != 0) _exit(120);
            char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
            execve(exe.c_str(), argv, envp.data());
            _exit(121);
        }
        close(in[0]);
        close(out[1]);
        if (pid_ < 0) {
            ADD_FAILURE() << "fork: " << std::strerror(errno);
            close(in[1]);
            close(out[0]);
            return;
        }
        to_ = in[1];
        from_ = out[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~ProgramRunner() {
        if (to_ >= 0) close(to_);
        if (from_ >= 0) close(from_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ProgramRunner(const ProgramRunner&) = delete;
    ProgramRunner& operator=(const ProgramRunner&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    const std::string& output() const { return out_; }
    size_t size() const { return out_.size(); }

    // Reads standard output for up to ms milliseconds (the program must never block on
    // a full pipe). Returns false at the end of output.
    bool pump(int ms) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const int r = read_some(deadline);
            if (r < 0) return false;
            if (r == 0) return true;
        }
    }
    // Reads standard output until it holds text at or after position from (true), or
    // the output ends or the time runs out (false).
    bool wait_for(const std::string& text, size_t from = 0, int seconds = kWaitSeconds) {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (out_.find(text, from) == std::string::npos) {
            if (read_some(deadline) <= 0) return false;
        }
        return true;
    }
    // The same for text standing there `times` times at or after from.
    bool wait_for_count(const std::string& text, size_t times, size_t from = 0, int seconds = kWaitSeconds) {
        for (size_t n = 0; n < times; ++n, ++from) {
            if (!wait_for(text, from, seconds)) return false;
            from = out_.find(text, from);
        }
        return true;
    }
    void send(const std::string& text) {
        ASSERT_EQ(write(to_, text.data(), text.size()), ssize_t(text.size()));
    }
    void close_input() {
        if (to_ >= 0) close(to_);
        to_ = -1;
    }
    void send_signal(int sig) {
        ASSERT_TRUE(started());
        ASSERT_EQ(kill(pid_, sig), 0);
    }
    // Reads to the end of output, then waits for the program to end, and returns its
    // exit status (-1 on a signal or a time-out). Input stays as it is.
    int finish() {
        if (!started()) return -1;
        const auto out_deadline = Clock::now() + std::chrono::seconds(kWaitSeconds);
        while (read_some(out_deadline) > 0) {
        }
        const auto deadline = Clock::now() + std::chrono::seconds(kWaitSeconds);
        int status = 0;
        for (;;) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) break;
            if (Clock::now() > deadline) return -1;
            // The pipe has closed; the process is in its last steps.
            poll(nullptr, 0, 10);
        }
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    // Waits for output until deadline and appends what arrives: 1 when it read (or
    // was interrupted), 0 when the time ran out, -1 at the end of output.
    int read_some(Clock::time_point deadline) {
        if (from_ < 0) return -1;
        const int left =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0) return 0;
        pollfd p{from_, POLLIN, 0};
        const int r = poll(&p, 1, left);
        if (r < 0) return errno == EINTR ? 1 : -1;
        if (r == 0) return 0;
        char b[8192];
        const ssize_t n = read(from_, b, sizeof b);
        if (n <= 0) return -1;
        out_.append(b, size_t(n));
        return 1;
    }

    pid_t pid_ = -1;
    bool reaped_ = false;
    int to_ = -1, from_ = -1;
    std::string out_;
};

}  // namespace e2e
