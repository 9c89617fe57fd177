#pragma once

#include "engine/tools/Mutex.h"
#include "engine/tools/WorkerThread.h"

#include <array>
#include <deque>
#include <functional>

namespace kro::tools {

/// Runs jobs in the background, first in, first out.
class ThreadPool {
public:
    using Job = std::function<void()>;

    ThreadPool();
    ~ThreadPool();

    void start();
    void enqueue(Job job);
    /// Waits for the running job and drops the queued ones.
    void shutdown();

private:
    static constexpr std::size_t kWorkerCount = 1;

    WorkerThread::Step runNextJob();

    Mutex m_mutex;
    std::deque<Job> m_jobs;
    bool m_isShuttingDown = false;
    std::array<WorkerThread, kWorkerCount> m_workers;
};

} // namespace kro::tools
