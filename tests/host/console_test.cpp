/*
 * Checks the shared console object con from several sides. Lines printed in pieces from several
 * threads arrive whole and in each thread's own order, both when captured and when written to
 * descriptors that are swapped mid-run. An unfinished line waits for its newline or a flush, and
 * long lines are kept whole. A write to a pipe nobody reads costs only the line, and read_line
 * splits standard input into lines. Tests that capture bracket their output with capture_begin and
 * capture_end; tests that redirect put back the descriptor that set_output returned.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "host/console.h"
#include "support/temp_dir.h"

namespace {

// Each thread writes its lines in three pieces; every line must arrive whole.
void writer(int id, int lines) {
    for (int n = 0; n < lines; ++n) {
        con.print("T%d ", id);
        con.print("line %04d", n);
        con.print(" end\n");
    }
}

// The descriptor left in place by the swapping loop below (k = 199 is odd).
int k_last_fd(int a, int) { return a; }

// Each line is parsed, then rebuilt with the writer's own format and compared, so a line with
// extra, missing or interleaved text fails. Counting the lines catches lost or doubled ones.
void expect_whole_lines(const std::string& out, int threads, int lines) {
    std::istringstream in(out);
    std::string line;
    std::vector<int> next(size_t(threads), 0);
    int total = 0;
    while (std::getline(in, line)) {
        int id = -1, n = -1;
        char tail[8] = {};
        // %7s fits tail's eight bytes with its terminator; a longer tail is cut there and then
        // fails the exact comparison below.
        ASSERT_EQ(sscanf(line.c_str(), "T%d line %d %7s", &id, &n, tail), 3) << line;
        ASSERT_STREQ(tail, "end");
        char whole[40];
        std::snprintf(whole, sizeof whole, "T%d line %04d end", id, n);
        ASSERT_EQ(line, whole);
        ASSERT_TRUE(id >= 0 && id < threads);
        EXPECT_EQ(n, next[size_t(id)]++);  // each thread's lines in its own order
        ++total;
    }
    // 4 threads of 500 lines must give exactly 2000 lines.
    EXPECT_EQ(total, threads * lines);
}

TEST(Console, LinesFromSeveralThreadsNeverMix) {
    con.capture_begin();
    std::vector<std::thread> t;
    for (int i = 0; i < 4; ++i) t.emplace_back(writer, i, 500);
    for (auto& th : t) th.join();
    expect_whole_lines(con.capture_end(), 4, 500);
}

TEST(Console, OutputSwapsWhileThreadsWrite) {
    const support::TempDir dir("con");
    const std::string file = dir / "out.txt";
    ASSERT_TRUE(support::write_file(file, ""));
    // Two descriptors of one file, both appending: the monitor's redirect swaps between
    // targets the same way while every thread keeps writing.
    int a = ::open(file.c_str(), O_WRONLY | O_APPEND), b = ::open(file.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // set_output hands back the descriptor it replaces, which is kept so the console can be
    // restored at the end.
    int old = con.set_output(a);
    std::vector<std::thread> t;
    for (int i = 0; i < 3; ++i) t.emplace_back(writer, i, 300);
    // Two hundred swaps between a and b run while the writers are still printing, so lines are cut
    // over at arbitrary moments.
    for (int k = 0; k < 200; ++k) con.set_output(k % 2 ? a : b);
    for (auto& th : t) th.join();
    EXPECT_EQ(con.set_output(old), k_last_fd(a, b));
    ::close(a);
    ::close(b);
    expect_whole_lines(support::read_file(file), 3, 300);
}

TEST(Console, UnfinishedLineWaitsForItsEndOrAFlush) {
    con.capture_begin();
    con.print("prompt> ");
    // The joined thread's whole line comes out before the "prompt> " piece that was started
    // earlier, because that piece waits for its "g\n".
    std::thread([] { con.print("other\n"); }).join();  // comes out before the unfinished piece
    con.print("g\n");
    con.print("half");
    con.flush();
    EXPECT_EQ(con.capture_end(), "other\nprompt> g\nhalf");
}

TEST(Console, LongLinesAreNotCut) {
    std::string big(10000, 'x');
    con.capture_begin();
    // The 10000 characters plus "|7" would overflow any small fixed buffer; the whole text must
    // come through.
    con.print("%s|%d\n", big.c_str(), 7);
    EXPECT_EQ(con.capture_end(), big + "|7\n");
}

TEST(Console, ClosedPipeLosesTheLineNotTheProgram) {
    // init is expected to leave SIGPIPE ignored, so writing to a pipe with no reader fails with
    // EPIPE instead of ending the process.
    con.init();
    struct sigaction sa {};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &sa), 0);
    EXPECT_EQ(sa.sa_handler, SIG_IGN);
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    ::close(p[0]);
    int old = con.set_output(p[1]);
    // The read end is already closed; reaching SUCCEED shows the process survived this write.
    con.print("nobody reads this\n");
    con.set_output(old);
    ::close(p[1]);
    SUCCEED();
}

TEST(Console, ReadsInputLinesUntilTheEnd) {
    std::istringstream input("g 06004000\r\nd\n\nlast");
    std::streambuf* saved = std::cin.rdbuf(input.rdbuf());
    std::string line;
    std::vector<std::string> got;
    while (con.read_line(line)) got.push_back(line);
    // After the input is put back, clear resets the end-of-file state the loop left on std::cin.
    std::cin.rdbuf(saved);
    std::cin.clear();
    EXPECT_EQ(got, (std::vector<std::string>{"g 06004000", "d", "", "last"}));
}

}  // namespace
