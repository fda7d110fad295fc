// Small DSP programs loaded through the host port and run to their end on the DSP thread.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "scu_fixture.h"
#include "support/eventually.h"

namespace {

constexpr uint32_t END = 0xF0000000, ENDI = 0xF8000000;

// The registers read on the DSP thread, between two words.
struct Snapshot {
    uint8_t pc = 0;
    uint16_t lop = 0;
    uint8_t ct0 = 0;
};

class DspThreadTest : public ScuTest {
protected:
    // What only stops a hang: every wait below is for a state, this is its bound.
    static constexpr std::chrono::seconds DEADLINE = support::kDeadline;
    static constexpr unsigned WAIT_MS = DEADLINE.count() * 1000;

    void SetUp() override {
        ScuTest::SetUp();
        scu_dsp.VSR = 0;
        dsp = std::thread([] { scu_dsp.main_loop(); });
        // Until the loop lives, work handed over runs on its caller.
        ASSERT_TRUE(until([this] {
            std::thread::id on;
            scu_dsp.hand_over([&on] { on = std::this_thread::get_id(); });
            return on == dsp.get_id();
        }));
    }
    void TearDown() override {
        stop_thread();  // ends a hand-over still waiting: the loop takes it as it ends
        for (auto& t : helpers) t.join();
        ScuTest::TearDown();
    }
    void stop_thread() {
        if (!dsp.joinable()) return;
        thread_request_stop(ROLE_DSP1);
        dsp.join();
    }
    static uint32_t bank0(unsigned k) { return scu_dsp.read4(0x800 + 4 * k); }

    template <class Cond>
    static bool until(Cond cond) {
        return support::eventually(cond, DEADLINE);
    }
    // Hands work to the DSP thread from a thread of its own; the future is ready once
    // the work has run.
    std::shared_future<void> hand_over(std::function<void()> work) {
        auto done = std::make_shared<std::promise<void>>();
        std::shared_future<void> f = done->get_future().share();
        helpers.emplace_back([work = std::move(work), done] {
            scu_dsp.hand_over(work);
            done->set_value();
        });
        return f;
    }
    // True when work handed over has run before the deadline.
    bool handed_over(std::function<void()> work) {
        return hand_over(std::move(work)).wait_for(DEADLINE) == std::future_status::ready;
    }
    bool snapshot(Snapshot& s) {
        auto got = std::make_shared<Snapshot>();
        if (!handed_over([got] { *got = {scu_dsp.PC.load(), scu_dsp.LOP, scu_dsp.CT0}; })) return false;
        s = *got;
        return true;
    }
    // Waits for a snapshot that shows PC at from or beyond.
    bool reached(uint8_t from) {
        Snapshot s;
        return until([&] { return snapshot(s) && s.pc >= from; });
    }

    std::thread dsp;
    std::vector<std::thread> helpers;
};

// LOP = 3, TOP = 2; word 2 stores 7 through MC0; BTM back to it; END.
const std::initializer_list<uint32_t> LOOP = {0xA8000003, 0x00001B02, 0x00001007, 0xE0000000, END};

TEST_F(DspThreadTest, LoopRunsItsBodyLopPlusOneTimes) {
    load(0, LOOP);
    start();
    ASSERT_TRUE(scu_dsp.wait_stopped(WAIT_MS));
    EXPECT_EQ(scu_dsp.CT0, 4);
    for (unsigned k = 0; k < 4; k++) EXPECT_EQ(bank0(k), 7u);
    EXPECT_EQ(bank0(4), 0u);
    EXPECT_EQ(scu_dsp.LOP, 0);
    EXPECT_EQ(scu_dsp.PC.load(), 5);
    EXPECT_EQ(host_read(0x80), 0u);  // execute bit clear, no I flag
}

TEST_F(DspThreadTest, StartWithoutPcBitGoesOnAfterTheEnd) {
    load(0, LOOP);
    start();
    ASSERT_TRUE(scu_dsp.wait_stopped(WAIT_MS));
    start();  // zero words up to 255, then the program again from word 0
    ASSERT_TRUE(scu_dsp.wait_stopped(WAIT_MS));
    EXPECT_EQ(scu_dsp.CT0, 8);
    EXPECT_EQ(scu_dsp.PC.load(), 5);
}

TEST_F(DspThreadTest, ConditionalJumpChoosesTheEnd) {
    // [M0] = 0x10 into A and P, SUB sets Z, then JMP Z,20 / JMP NZ,20.
    const struct {
        uint32_t jump;
        uint32_t pcp;
        uint8_t pc;
    } cases[] = {{0xD3080020, SCU_DSP::PCP_Z | SCU_DSP::PCP_I, 0x21}, {0xD2080020, SCU_DSP::PCP_Z, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jump);
        scu_dsp.CT0 = 0;
        load(0x20, {ENDI});
        load(0, {0x80000010, 0x00001C00, 0x01860000, 0x14000000, c.jump, END});
        start();
        ASSERT_TRUE(scu_dsp.wait_stopped(WAIT_MS));
        EXPECT_EQ(host_read(0x80), c.pcp);
        EXPECT_EQ(scu_dsp.PC.load(), c.pc);
    }
}

TEST_F(DspThreadTest, ImmediateToPcJumpsAndTraces) {
    scu_dsp.VSR = 0x20;
    load(0x40, {ENDI});
    load(0, {0xB0000040});
    con.capture_begin();
    start();
    ASSERT_TRUE(scu_dsp.wait_stopped(WAIT_MS));
    stop_thread();
    EXPECT_EQ(con.capture_end(), "00000000 B0000040 MVI 00040,[PC]\n00000040 F8000000 ENDI\n");
    EXPECT_EQ(scu_dsp.TOP, 0);
    EXPECT_EQ(scu_dsp.PC.load(), 0x41);
    EXPECT_EQ(host_read(0x80), SCU_DSP::PCP_I);
}

TEST_F(DspThreadTest, HostStopIsNeverUndoneByFlagUpdates) {
    load(0, {0x10000000, 0xD0000000});  // ADD; JMP 00
    for (int i = 0; i < 100; i++) {
        host_write(0x80, SCU_DSP::PCP_EX | 0x8000);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        host_write(0x80, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_EQ(host_read(0x80) & SCU_DSP::PCP_EX, 0u) << "round " << i;
    }
}

TEST_F(DspThreadTest, ProgramFullOfLoopWordsStillShutsDown) {
    host_write(0x80, 0x8000);
    host_write(0x84, 0xA8000FFF);  // MVI FFF,LOP
    for (int i = 1; i < 256; i++) host_write(0x84, 0xE8000000);  // LPS
    con.capture_begin();
    start();
    // The message comes from the deepest loop: the DSP is in all of them by then.
    ASSERT_TRUE(until([] { return !con.capture_peek().empty(); }));
    const auto t0 = std::chrono::steady_clock::now();
    stop_thread();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, DEADLINE);  // the count alone would take ages
    char want[96];
    snprintf(want, sizeof want, "<SCU DSP> LPS nested deeper than %d at %02X: loop skipped\n",
             SCU_DSP::LPS_DEPTH_MAX, SCU_DSP::LPS_DEPTH_MAX + 1);
    EXPECT_EQ(con.capture_end(), want);
}

TEST_F(DspThreadTest, RunIsTheSynchronousLoop) {
    stop_thread();
    thread_reset_stops();
    load(0, LOOP);
    start();
    EXPECT_EQ(scu_dsp.run(3), 3u);
    EXPECT_EQ(scu_dsp.PC.load(), 3);
    EXPECT_EQ(scu_dsp.run(1000), 8u);  // (BTM, body) three times, BTM falling through, END
    EXPECT_EQ(scu_dsp.PCP.load(), 0u);
    EXPECT_EQ(scu_dsp.run(1000), 0u);
}

// LPS loops on the DSP thread. The endless ones repeat a word that reloads LOP, so
// their count never runs down; the thread must still take handed-over work and the
// host's stop between two repeated words, as it does between two steps.
//   flat:   MVI 5,LOP; LPS; MVI 5,LOP; JMP 02            (repeats words 2 and 3)
//   nested: MVI 5,LOP; LPS; LPS; MVI 5,LOP; JMP 03       (the inner LPS repeats 3 and 4)
constexpr uint32_t LOP5 = 0xA8000005, LOP1 = 0xA8000001, LPS = 0xE8000000;
constexpr uint32_t MC0(uint32_t v) { return 0x80000000u | v; }
const std::vector<uint32_t> FLAT = {LOP5, LPS, LOP5, 0xD0000002};
const std::vector<uint32_t> NESTED = {LOP5, LPS, LPS, LOP5, 0xD0000003};

enum class Then {
    NOTHING,         // the program runs to its end alone
    PC_HANDED_OVER,  // PC = 0x40 through hand_over: END; MVI 1,LOP; MVI 1,LOP there
    HOST_STOP,       // the host writes the control port with the execute bit clear
};

struct Where {
    uint8_t pc;
    uint16_t lop;
    bool operator==(const Where&) const = default;
};

struct LpsCase {
    const char* name;
    std::vector<uint32_t> program;  // from word 0
    Then then;
    uint8_t looping;  // from this PC on, the innermost loop runs its words
    std::vector<Where> ends;  // where the DSP may stand at the end
    uint8_t ct0 = 0;
};

// A host stop lands between two repeated words: after the MVI (LOP lowered from 5 to
// 4) or after the JMP (3).
const LpsCase LPS_CASES[] = {
    {"EndInsideLpsStillRunsTheCount", {0xA8000003, LPS, END, MC0(7), MC0(8), MC0(9)}, Then::NOTHING, 0, {{5, 0}}, 2},
    // The END at 0x40 leaves LOP at 2 or 3, the MVI ends the count after the next word;
    // nested, the outer loop goes on at 0xFFFF and the second MVI ends it.
    {"FlatEndlessTakesAHandedOverPc", FLAT, Then::PC_HANDED_OVER, 2, {{0x42, 0}}},
    {"NestedEndlessTakesAHandedOverPc", NESTED, Then::PC_HANDED_OVER, 3, {{0x43, 0}}},
    {"FlatEndlessStopsAtTheHostsStop", FLAT, Then::HOST_STOP, 2, {{3, 4}, {2, 3}}},
    {"NestedEndlessStopsAtTheHostsStop", NESTED, Then::HOST_STOP, 3, {{4, 4}, {3, 3}}},
};

void PrintTo(const LpsCase& c, std::ostream* os) { *os << c.name; }

class DspLpsTest : public DspThreadTest, public ::testing::WithParamInterface<LpsCase> {};

TEST_P(DspLpsTest, LoopTakesWorkAndStops) {
    const LpsCase& c = GetParam();
    load(0x40, {END, LOP1, LOP1});
    host_write(0x80, 0x8000);
    for (uint32_t w : c.program) host_write(0x84, w);
    start();
    if (c.looping) {
        ASSERT_TRUE(reached(c.looping)) << "never in its loop";
    }
    Snapshot s;
    switch (c.then) {
    case Then::NOTHING: break;
    case Then::PC_HANDED_OVER:
        ASSERT_TRUE(handed_over([] { scu_dsp.PC.store(0x40); })) << "PC write not taken";
        break;
    case Then::HOST_STOP:
        host_write(0x80, 0);
        // Stopped: the thread waits, takes work at once, and runs no further word.
        ASSERT_TRUE(snapshot(s)) << "thread did not stop";
        scu_dsp.VSR = 0x20;
        con.capture_begin();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(con.capture_end(), "") << "words ran after the host's stop";
        break;
    }
    ASSERT_TRUE(scu_dsp.wait_stopped(WAIT_MS));
    // After an END, the words the count still runs.
    auto ended = [&] { return std::find(c.ends.begin(), c.ends.end(), Where{s.pc, s.lop}) != c.ends.end(); };
    EXPECT_TRUE(until([&] { return snapshot(s) && ended(); })) << "PC " << unsigned(s.pc) << " LOP " << s.lop;
    EXPECT_EQ(s.ct0, c.ct0);
    EXPECT_EQ(host_read(0x80) & SCU_DSP::PCP_EX, 0u);
}

INSTANTIATE_TEST_SUITE_P(Lps, DspLpsTest, ::testing::ValuesIn(LPS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// What lands after the look that comes before an LPS word, and before the loop's first
// repeated word, is seen by the loop: it measures from the look, not from counts it
// reads once it has begun.

// The look, a host write of the control port, then the LPS word, all on one thread.
// The loop returns before its first repeated word, with LOP as the MVI left it.
struct LookCase {
    const char* name;
    std::vector<uint32_t> pcp_writes;  // by the host, between the look and the word
};

const LookCase LOOK_CASES[] = {
    {"HostStop", {0}},
    {"HostStopAndStartAgain", {0, SCU_DSP::PCP_EX}},  // the loop ends; the next look runs on
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class DspLookTest : public ScuTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(DspLookTest, LpsEndsAtAStopMadeSinceTheLook) {
    const LookCase& c = GetParam();
    load(0, {LOP5, LPS, LOP5, 0xD0000002});
    start();
    scu_dsp.step();  // MVI 5,LOP
    auto word = std::async(std::launch::async, [&c] {
        scu_dsp.look();
        for (uint32_t v : c.pcp_writes) scu_dsp.pcp_write(v);
        scu_dsp.word();  // the LPS
    });
    if (word.wait_for(support::kDeadline) != std::future_status::ready) {
        thread_request_stop(ROLE_DSP1);  // ends the loop, so the test can end
        word.get();
        FAIL() << "the LPS ran on after the host's stop";
    }
    EXPECT_EQ(scu_dsp.PC.load(), 2);
    EXPECT_EQ(scu_dsp.LOP, 5);
    EXPECT_EQ(scu_dsp.PCP.load() & SCU_DSP::PCP_EX, c.pcp_writes.back());
}

INSTANTIATE_TEST_SUITE_P(Lps, DspLookTest, ::testing::ValuesIn(LOOK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The console's output: a pipe filled to the brim, so that the next line written waits
// in the write until the pipe is drained. Gives the console back as it ends.
class FullPipe {
public:
    FullPipe() {
        if (::pipe(fd_) != 0) return;
        ::fcntl(fd_[1], F_SETFL, O_NONBLOCK);
        const std::string block(4096, '.');
        for (size_t size : {block.size(), size_t(1)})
            for (ssize_t n; (n = ::write(fd_[1], block.data(), size)) > 0;) filled_ += size_t(n);
        ::fcntl(fd_[1], F_SETFL, 0);
        previous_ = con.set_output(fd_[1]);
        ok_ = true;
    }
    ~FullPipe() { text(); }
    bool ok() const { return ok_; }
    // From here on a thread of its own drains the pipe, keeping the first lines that
    // follow the filling.
    void drain() {
        if (!ok_ || reader_.joinable()) return;
        reader_ = std::thread([this] {
            char b[4096];
            for (ssize_t n; (n = ::read(fd_[0], b, sizeof b)) > 0;)
                if (kept_.size() < filled_ + KEPT) kept_.append(b, size_t(n));
        });
    }
    // Gives the console back; what was written into the pipe after the filling.
    std::string text() {
        if (!ok_) return "";
        drain();
        con.set_output(previous_);
        ::close(fd_[1]);
        reader_.join();
        ::close(fd_[0]);
        ok_ = false;
        return kept_.size() > filled_ ? kept_.substr(filled_) : "";
    }

private:
    static constexpr size_t KEPT = 256;
    int fd_[2] = {-1, -1};
    int previous_ = -1;
    bool ok_ = false;
    size_t filled_ = 0;
    std::string kept_;
    std::thread reader_;
};

// The same on the DSP thread, which makes its own look: a start handed over to it is
// made inside that look, after the counts are noted; its next word is the LPS, which
// traces into the full pipe and waits there until what the case makes has landed.
//   1: LPS; MVI 5,LOP; JMP 02 with LOP = 5, and at 0x40: END; MVI 1,LOP
struct WindowCase {
    const char* name;
    Then then;
    Where end;
    const char* trace;  // the thread's lines from the LPS word on
};

const WindowCase WINDOW_CASES[] = {
    {"HostStop", Then::HOST_STOP, {2, 5}, "00000001 E8000000 LPS\n"},
    {"HandedOverPc", Then::PC_HANDED_OVER, {0x42, 0},
     "00000001 E8000000 LPS\n00000040 F0000000 END\n00000041 A8000001 MVI 00001,[LOP]\n"},
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class DspWindowTest : public DspThreadTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(DspWindowTest, LpsHeldAfterTheThreadsLookSeesWhatLandedMeanwhile) {
    const WindowCase& c = GetParam();
    load(0x40, {END, LOP1});
    scu_dsp.VSR = vsr::DISP_CODE;
    // A host stop can also land before the thread's look has read the execute bit that
    // the start handed over set: then nothing runs (PC 1, LOP 5, no line), as it should,
    // but the window is not shown, and the round is made again.
    const auto until_round = std::chrono::steady_clock::now() + DEADLINE;
    for (;;) {
        ASSERT_LT(std::chrono::steady_clock::now(), until_round) << "every host stop landed before the look";
        load(1, {LPS, LOP5, 0xD0000002});
        ASSERT_TRUE(handed_over([] {
            scu_dsp.PC.store(1);
            scu_dsp.LOP = 5;
        }));
        FullPipe pipe;
        ASSERT_TRUE(pipe.ok());
        scu_dsp.hand_over([] { scu_dsp.pcp_write(SCU_DSP::PCP_EX); });
        if (c.then == Then::HOST_STOP) {
            scu_dsp.pcp_write(0);
        } else {
            const uint32_t knocks = scu_dsp.knocks.load();
            hand_over([] { scu_dsp.PC.store(0x40); });
            EXPECT_TRUE(until([&] { return scu_dsp.knocks.load() != knocks; })) << "the hand-over never knocked";
        }
        pipe.drain();
        Snapshot s;
        const auto before_look = [&] { return c.then == Then::HOST_STOP && Where{s.pc, s.lop} == Where{1, 5}; };
        EXPECT_TRUE(until([&] { return snapshot(s) && (Where{s.pc, s.lop} == c.end || before_look()); }))
            << "PC " << unsigned(s.pc) << " LOP " << s.lop;
        EXPECT_EQ(host_read(0x80) & SCU_DSP::PCP_EX, 0u);
        if (before_look()) {
            EXPECT_EQ(pipe.text(), "");
            continue;
        }
        stop_thread();  // before the console is given back: a loop that ran on ends here
        EXPECT_EQ(pipe.text(), c.trace);
        return;
    }
}

INSTANTIATE_TEST_SUITE_P(Lps, DspWindowTest, ::testing::ValuesIn(WINDOW_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
