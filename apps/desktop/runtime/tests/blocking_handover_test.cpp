/*
 * Checks two ways of handing a result between threads: `spawn_blocking_then`, which passes a job's
 * result or its exception to a continuation, and a one-message channel.
 */
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

#include "core/async_runtime.hpp"
#include "core/oneshot.hpp"

using namespace orvanne::runtime;

TEST(SpawnBlockingThen, HandsTheJobsResultOnAndTurnsAThrowIntoTheFailedTasksError) {
    AsyncRuntime runtime(2, 4);
    std::promise<std::string> answered;
    // The continuation writes to a local promise by reference, so the `get` below must come before
    // the end of the test.
    runtime.spawn_blocking_then([]() -> Result<int> { return 42; },
                                [&](Result<int> result) { answered.set_value(std::to_string(*result)); });
    EXPECT_EQ(answered.get_future().get(), "42");

    std::promise<std::string> failed;
    runtime.spawn_blocking_then([]() -> Result<int> { throw std::runtime_error("boom"); },
                                [&](Result<int> result) { failed.set_value(result.error().message); });
    EXPECT_EQ(failed.get_future().get(), "the blocking task failed: boom");
}

TEST(OneShot, DeliversTheOneMessageOrTellsThatEverySenderWentWithoutSending) {
    auto [sender, receiver] = oneshot<int>();
    // The thread is joined before anyone waits, so the message has to be kept for the receiver.
    std::thread([sender = sender] { EXPECT_TRUE(sender.send(7)); }).join();
    EXPECT_FALSE(sender.send(8)) << "only one message";
    EXPECT_EQ(*receiver.wait(), 7);

    auto closed = oneshot<int>();
    {
        // Moves the only sender into this block and destroys it at the end, so `wait` must return
        // an error instead of blocking forever.
        const auto copy = std::move(closed.first);
    }
    EXPECT_EQ(closed.second.wait().error().message, "receiving on a closed channel");
}
