/*
 * Feeds a fixed set of workers from one locked queue, oldest job first. Each worker calls
 * runNextJob, whose result says whether it found work.
 */
#include "engine/tools/ThreadPool.h"

#include "engine/tools/Log.h"

#include <utility>

namespace kro::tools {

ThreadPool::ThreadPool()
{
    logDebug("ThreadPool", "ThreadPool with ", kWorkerCount, " threads created.");
}

ThreadPool::~ThreadPool()
{
    shutdown();
}

void ThreadPool::start()
{
    for (WorkerThread& worker : m_workers)
        worker.start([this] { return runNextJob(); });
}

void ThreadPool::enqueue(Job job)
{
    {
        const Lock lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    for (WorkerThread& worker : m_workers)
        worker.wake();
}

void ThreadPool::shutdown()
{
    {
        const Lock lock(m_mutex);
        // Lets only the first call through, so the destructor may follow an explicit shutdown.
        if (std::exchange(m_isShuttingDown, true))
            return;
    }
    for (WorkerThread& worker : m_workers)
        worker.stop();
    // Jobs not yet begun are dropped without being run.
    m_jobs.clear();
    logDebug("ThreadPool", "ThreadPool with all associated threads shut down.");
}

WorkerThread::Step ThreadPool::runNextJob()
{
    Lock lock(m_mutex);
    if (m_isShuttingDown || m_jobs.empty())
        return WorkerThread::Step::Idle;
    const Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    // Unlocked first, so that jobs run side by side and may enqueue others without deadlock.
    lock.unlock();

    job();
    return WorkerThread::Step::Worked;
}

} // namespace kro::tools
