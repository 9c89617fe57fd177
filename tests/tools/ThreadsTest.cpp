/*
 * Checks threads at their delicate moments: falling asleep, shutting down and ending from within.
 * Promises or log lines, not fixed sleeps, tell the test how far a thread has come.
 */
#include "engine/tools/CriticalError.h"
#include "engine/tools/ThreadPool.h"
#include "tests/support/Environment.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace kro::tools {
namespace {

TEST(ThreadPool, LosesNoJobThatArrivesAsTheWorkerFallsAsleep)
{
    ThreadPool pool;
    pool.start();
    for (int round = 0; round < 2000; ++round) {
        // Shared with the job, because the worker may still be inside set_value when this round
        // ends.
        const auto done = std::make_shared<std::promise<void>>();
        pool.enqueue([done] { done->set_value(); });
        ASSERT_EQ(done->get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    }
}

TEST(ThreadPool, DropsQueuedJobsAtShutdown)
{
    test::LogCapture log;
    {
        ThreadPool pool;
        // The pool is never started, so the job would run only if shutdown drained the queue.
        pool.enqueue([] { FAIL(); });
        pool.shutdown();
    }
    EXPECT_EQ(log.take("ThreadPool with 1 threads created."), 1u);
    EXPECT_EQ(log.take("ThreadPool with all associated threads shut down."), 1u);
}

TEST(WorkerThread, StopReleasesABlockedCallback)
{
    std::promise<void> entered;
    std::promise<void> released;
    WorkerThread worker;
    worker.start(
        [&] {
            entered.set_value();
            released.get_future().wait();
            return WorkerThread::Step::Worked;
        },
        [&] { released.set_value(); });
    // The callback must have begun before stop(), which then runs the second function and so frees
    // it.
    entered.get_future().wait();
    worker.stop();
    EXPECT_FALSE(worker.isRunning());
}

TEST(WorkerThread, MayBeDestroyedByItsOwnCallback)
{
    test::LogCapture log;
    auto* worker = new WorkerThread;
    worker->start([worker] {
        delete worker;
        return WorkerThread::Step::Worked;
    });
    // The worker object is gone by then, so its log line is what remains to wait for.
    EXPECT_TRUE(test::waitUntil([&] { return log.take("Worker thread ended") == 1; }));
}

TEST(CriticalErrorDeathTest, EndsTheProcessEvenWithoutAHandler)
{
    // Runs in a child process, whose exit code and error output are matched.
    EXPECT_EXIT(raiseCriticalError("no way on"), testing::ExitedWithCode(1), "A critical error occured: no way on");
}

} // namespace
} // namespace kro::tools
