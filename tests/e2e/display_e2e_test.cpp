// The real program with a display it cannot reach (it carries on headless after one
// line) and with a display that goes away while it runs (one line, the close box's
// teardown, a non-zero exit code). The second needs an X server of our own (Xvfb).
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "program_runner.h"

namespace {

using DisplayE2E = e2e::ProgramTest;

TEST_F(DisplayE2E, ADisplayThatCannotBeReachedIsOneLineAndTheProgramRunsHeadless) {
    // A display number no server listens on.
    int n = 8765;
    const auto socket = [](int k) { return std::string("/tmp/.X11-unix/X").append(std::to_string(k)); };
    while (access(socket(n).c_str(), F_OK) == 0) ++n;
    const std::string display = std::string(":").append(std::to_string(n));
    const struct {
        std::vector<std::string> env;
        std::string line;
    } cases[] = {
        {{"DISPLAY=" + display}, "The display cannot be reached (DISPLAY=" + display + "): running without a window\n"},
        {{"QT_QPA_PLATFORM=xcb"}, "The display cannot be reached (DISPLAY is not set): running without a window\n"},
    };
    for (const auto& c : cases) {
        e2e::ProgramRunner p(dir.path(), "", c.env, /*keep_display_env=*/true);
        ASSERT_TRUE(p.wait_for(e2e::kTags)) << p.output() << support::read_file(dir / "stderr.txt");
        p.send("q\n");
        EXPECT_EQ(p.finish(), 0) << support::read_file(dir / "stderr.txt");
        EXPECT_EQ(support::count_of(p.output(), c.line), 1u) << p.output();
        // Qt's own complaints about the platform it could not start are held back.
        EXPECT_EQ(support::read_file(dir / "stderr.txt").find("qt.qpa"), std::string::npos)
            << support::read_file(dir / "stderr.txt");
    }
}

// An X server on a display number it picks itself; stopped by the test.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char b[32];
        std::string number;
        ssize_t got;
        while ((got = read(fds[0], b, sizeof b)) > 0) {
            number.append(b, size_t(got));
            if (number.find('\n') != std::string::npos) break;
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServer() { stop(); }
    const std::string& display() const { return display_; }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

bool have_xvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

TEST_F(DisplayE2E, ADisplayLostWhileRunningTearsDownAsTheCloseBoxDoesAndEndsNonZero) {
    if (!have_xvfb()) GTEST_SKIP() << "no Xvfb to lose";
    XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    support::write_file(dir / "torvane.ini", "[system]\nbackupram=b.brm\n");
    e2e::ProgramRunner p(dir.path(), "", {"DISPLAY=" + x.display(), "QT_QPA_PLATFORM=xcb"}, /*keep_display_env=*/true);
    ASSERT_TRUE(p.wait_for(e2e::kTags)) << p.output() << support::read_file(dir / "stderr.txt");
    EXPECT_EQ(p.output().find("cannot be reached"), std::string::npos) << p.output();
    x.stop();
    const int code = p.finish();
    EXPECT_GT(code, 0) << "exit code " << code << "\n" << support::read_file(dir / "stderr.txt");  // not a signal
    EXPECT_EQ(support::count_of(p.output(), "The display connection was lost: taking the machine down\n"), 1u) << p.output();
    EXPECT_NE(p.output().find("Internal Backup RAM Saving b.brm ...\n"), std::string::npos) << p.output();
    struct stat st {};
    ASSERT_EQ(stat((dir / "b.brm").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 32768);
    const std::string ini = support::read_file(dir / "torvane.ini");
    EXPECT_NE(ini.find("smem1="), std::string::npos) << ini;  // the SMPC's keys
    EXPECT_NE(ini.find("[aspi]"), std::string::npos) << ini;  // the drive's
    EXPECT_EQ(support::read_file(dir / "stderr.txt").find("terminate"), std::string::npos)
        << support::read_file(dir / "stderr.txt");
}

}  // namespace
