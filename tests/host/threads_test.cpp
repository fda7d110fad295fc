#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/threads.h"

namespace {

using clk = std::chrono::steady_clock;

class ThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { thread_reset_stops(); }
    void TearDown() override { thread_reset_stops(); }
};

TEST_F(ThreadsTest, PauseRunsOutWithoutAStop) {
    EXPECT_FALSE(thread_pause(ROLE_SH2A, 1));
    EXPECT_FALSE(stop_requested(ROLE_SH2A));
}

TEST_F(ThreadsTest, StopWakesALongPauseAtOnceAndOnlyForItsRole) {
    bool other_result = true, result = false;
    auto start = clk::now();
    std::thread other([&] { other_result = thread_pause(ROLE_MON, 20); });
    std::thread waiter([&] { result = thread_pause(ROLE_DSP1, 60000); });
    // Time to get into the pause; a stop that comes first is seen at once all the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    thread_request_stop(ROLE_DSP1);
    waiter.join();
    other.join();
    EXPECT_TRUE(result);
    EXPECT_FALSE(other_result);  // another role's pause runs its time
    EXPECT_LT(clk::now() - start, std::chrono::seconds(30));
    EXPECT_TRUE(stop_requested(ROLE_DSP1));
    EXPECT_TRUE(thread_pause(ROLE_DSP1, 60000));  // a raised flag returns at once
}

TEST_F(ThreadsTest, TeardownOrderStopsEveryLoop) {
    // Seven loops that pause and test their flag, stopped and joined 6 down to 0.
    std::thread loops[ROLE_COUNT];
    int passes[ROLE_COUNT] = {};
    for (int r = 0; r < ROLE_COUNT; ++r)
        loops[r] = std::thread([r, &passes] {
            while (!stop_requested(r)) {
                ++passes[r];
                thread_pause(r, 100);
            }
        });
    for (int r = ROLE_COUNT - 1; r >= 0; --r) {
        thread_request_stop(r);
        loops[r].join();
    }
    for (int r = 0; r < ROLE_COUNT; ++r) EXPECT_TRUE(stop_requested(r));
    thread_reset_stops();
    for (int r = 0; r < ROLE_COUNT; ++r) EXPECT_FALSE(stop_requested(r));
}

}  // namespace
