// Work handed to an owner thread: made there while its loop lives, on the caller
// otherwise, and never left waiting when the loop ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "host/hand_over.h"

namespace {

struct Owner {
    HandOver jobs;
    std::atomic<bool> stop{false}, opened{false};
    std::atomic<int> wakes{0};
    std::thread thread;

    // A loop that looks for work every `pause` (as a run loop between steps) until told
    // to stop; told while it pauses, it leaves what is pending to close().
    void start(std::chrono::microseconds pause) {
        thread = std::thread([this, pause] {
            jobs.open();
            opened = true;
            while (!stop) {
                std::this_thread::sleep_for(pause);
                if (!stop && jobs.pending()) jobs.take();
            }
            jobs.close();
        });
        while (!opened) std::this_thread::yield();
    }
    void end() {
        stop = true;
        if (thread.joinable()) thread.join();
    }
    ~Owner() { end(); }
    // Whose thread ran the work.
    std::thread::id run_here() {
        std::thread::id ran;
        jobs.run([&] { ran = std::this_thread::get_id(); }, [this] { ++wakes; });
        return ran;
    }
};

TEST(HandOver, WithoutALoopTheCallerDoesTheWork) {
    Owner o;
    EXPECT_EQ(o.run_here(), std::this_thread::get_id());
    EXPECT_EQ(o.wakes.load(), 0);
}

TEST(HandOver, ALivingLoopDoesTheWorkOnItsThreadAndIsWoken) {
    Owner o;
    o.start(std::chrono::microseconds(50));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(o.run_here(), o.thread.get_id());
    EXPECT_EQ(o.wakes.load(), 50);
    EXPECT_FALSE(o.jobs.pending());
}

TEST(HandOver, SeveralCallersAreServedOneAtATime) {
    Owner o;
    o.start(std::chrono::microseconds(10));
    int counter = 0;  // changed by the owner alone
    std::thread callers[4];
    for (auto& c : callers)
        c = std::thread([&] {
            for (int i = 0; i < 100; ++i) o.jobs.run([&] { ++counter; }, [] {});
        });
    for (auto& c : callers) c.join();
    o.end();
    EXPECT_EQ(counter, 400);
}

// A loop that ends while work waits for it makes the work as it closes; after that the
// callers make their own.
TEST(HandOver, ClosingLoopMakesWhatIsPending) {
    Owner o;
    o.start(std::chrono::milliseconds(200));  // looks too late for the work below
    std::thread ender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        o.stop = true;
    });
    EXPECT_EQ(o.run_here(), o.thread.get_id());
    ender.join();
    o.end();
    EXPECT_EQ(o.run_here(), std::this_thread::get_id());
}

TEST(HandOver, TheOwnerHandingWorkToItselfDoesItAtOnce) {
    Owner o;
    o.start(std::chrono::microseconds(50));
    std::thread::id inner;
    o.jobs.run([&] { inner = o.run_here(); }, [] {});
    EXPECT_EQ(inner, o.thread.get_id());
}

}  // namespace
