// Work handed to an owner thread: made there while its loop lives, on the caller
// otherwise, and never left waiting when the loop ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "host/hand_over.h"
#include "support/eventually.h"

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
        // Once the work is handed over (its wake comes after it is in place).
        EXPECT_TRUE(support::eventually([&] { return o.wakes.load() > 0; })) << "the work was not handed over";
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

// Runs body(*keep) on a thread of its own and waits for it at most `limit`: true once
// it has ended. A body that hangs is left behind, its thread detached with `keep`, which
// is then never freed, so that the test fails instead of hanging.
template <class Keep, class Body>
bool ends_within(std::chrono::seconds limit, Keep* keep, Body body) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread t([done, keep, body] {
        body(*keep);
        done->set_value();
    });
    if (ended.wait_for(limit) == std::future_status::ready) {
        t.join();
        return true;
    }
    t.detach();
    return false;
}

// Work that hands more work to the same owner: the thread making the work makes the
// nested work at once, whether it is a caller while no loop lives or the loop.
TEST(HandOver, NestedWorkRunsAtOnceOnTheThreadMakingTheWork) {
    struct Nest {
        Owner owner;
        std::thread::id outer, inner;
    };
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "the loop makes the work" : "no loop: the caller makes the work");
        auto* n = new Nest;
        if (loop) n->owner.start(std::chrono::microseconds(50));
        const bool ended = ends_within(support::kDeadline, n, [](Nest& n) {
            n.owner.jobs.run(
                [&n] {
                    n.outer = std::this_thread::get_id();
                    n.inner = n.owner.run_here();
                },
                [] {});
        });
        ASSERT_TRUE(ended) << "the nested work never ran";  // n stays with the hung thread
        EXPECT_EQ(n->inner, n->outer);
        if (loop) {
            EXPECT_EQ(n->outer, n->owner.thread.get_id());
        }
        delete n;
    }
}

// While a caller makes work that nests more work, with no loop living, another caller's
// work waits until the whole of it is done: one piece of work at a time.
TEST(HandOver, OtherCallersWaitForWorkThatNests) {
    struct Two {
        Owner owner;
        std::atomic<bool> inside{false}, release{false}, outer_done{false}, other_ran{false};
        bool ran_early = false, other_after_outer = false;
    };
    auto* t = new Two;
    const bool ended = ends_within(support::kDeadline, t, [](Two& t) {
        std::thread first([&t] {
            t.owner.jobs.run(
                [&t] {
                    t.inside = true;
                    while (!t.release) std::this_thread::yield();
                    t.owner.jobs.run([] {}, [] {});
                    t.outer_done = true;
                },
                [] {});
        });
        while (!t.inside) std::this_thread::yield();
        std::thread second([&t] {
            t.owner.jobs.run(
                [&t] {
                    t.other_after_outer = t.outer_done;
                    t.other_ran = true;
                },
                [] {});
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time to get in, were it let
        t.ran_early = t.other_ran;
        t.release = true;
        first.join();
        second.join();
    });
    ASSERT_TRUE(ended) << "a caller never got its work done";  // t stays with the hung threads
    EXPECT_FALSE(t->ran_early);
    EXPECT_TRUE(t->other_ran);
    EXPECT_TRUE(t->other_after_outer);
    delete t;
}

}  // namespace
