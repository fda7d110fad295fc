// Starting and joining the emulation threads: the start hand-shake, the role each
// thread knows, and a thread that asks to join itself.
#include <gtest/gtest.h>

#include <atomic>

#include "host/threads.h"

namespace {

// The thread bodies write these and the tests read them. No body writes -2, so that value shows
// that no body ran.
std::atomic<int> seen_role{-2};
std::atomic<bool> before_signal{false};

class ThreadStart : public ::testing::Test {
protected:
    void SetUp() override {
        thread_reset_stops();
        seen_role = -2;
        before_signal = false;
    }
    // Every role is stopped and joined, so a thread left by a failing test does not run on into
    // the next one.
    void TearDown() override {
        for (int r = ROLE_COUNT - 1; r >= 0; --r) thread_stop_and_join(r);
        thread_reset_stops();
    }
};

TEST_F(ThreadStart, ReturnsOnceTheBodyHasSignalledAndTheThreadKnowsItsRole) {
    // thread_start returns only after the body has called thread_signal_started, so both atomics
    // are already set when the checks run. The body then waits in thread_pause until a stop is
    // requested. The calling thread itself has no role and reads -1.
    thread_start(ROLE_SH2B, [](int role) {
        seen_role = thread_current_role();
        before_signal = true;
        thread_signal_started(role);
        while (!thread_pause(role, 60000)) {
        }
    });
    EXPECT_TRUE(before_signal.load());
    EXPECT_EQ(seen_role.load(), ROLE_SH2B);
    EXPECT_EQ(thread_current_role(), -1);
    EXPECT_TRUE(thread_running(ROLE_SH2B));
    EXPECT_FALSE(thread_running(ROLE_SH2A));
    EXPECT_TRUE(thread_any_running());
    thread_stop_and_join(ROLE_SH2B);
    EXPECT_FALSE(thread_running(ROLE_SH2B));
    EXPECT_FALSE(thread_any_running());
}

TEST_F(ThreadStart, BodyThatEndsWithoutSignallingDoesNotHoldUpTheStart) {
    thread_start(ROLE_RTI, [](int) {});
    EXPECT_TRUE(thread_running(ROLE_RTI));  // ended, but still to be joined
    thread_stop_and_join(ROLE_RTI);
    EXPECT_FALSE(thread_running(ROLE_RTI));
}

// A body that stops and joins its own role does not wait on itself. It only raises its stop flag,
// which stop_requested then reports as true.
TEST_F(ThreadStart, ThreadAskingToJoinItselfOnlyRaisesItsFlag) {
    thread_start(ROLE_MON, [](int role) {
        thread_signal_started(role);
        thread_stop_and_join(role);
        before_signal = stop_requested(role);
    });
    thread_stop_and_join(ROLE_MON);
    EXPECT_TRUE(before_signal.load());
}

// A second start of a role that is still running, and starts for roles -1 and ROLE_COUNT, run no
// body. So seen_role keeps -2.
TEST_F(ThreadStart, ARoleIsStartedOnlyOnceUntilJoined) {
    thread_start(ROLE_DSP1, [](int role) {
        thread_signal_started(role);
        while (!thread_pause(role, 60000)) {
        }
    });
    thread_start(ROLE_DSP1, [](int) { seen_role = 99; });
    EXPECT_NE(seen_role.load(), 99);
    thread_start(-1, [](int) { seen_role = 98; });
    thread_start(ROLE_COUNT, [](int) { seen_role = 97; });
    EXPECT_EQ(seen_role.load(), -2);
}

}  // namespace
