/*
 * Repeats one callback on a thread of its own. The owner and the thread meet in a shared Control
 * block: `stop` and `wake` set a flag under its mutex and then notify, while `run` looks at the
 * flags between two calls of the callback. A callback that blocks never gets back to that check,
 * so the stop callback has to release it before the join.
 */
#include "engine/tools/WorkerThread.h"

#include "engine/tools/CriticalError.h"
#include "engine/tools/Log.h"
#include "engine/tools/Mutex.h"

#include <system_error>
#include <utility>

namespace kro::tools {

struct WorkerThread::Control {
    WorkCallback work;
    Mutex mutex;
    Condition changed;
    bool isStopping = false;
    bool isWoken = false;
};

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread()
{
    stop();
}

void WorkerThread::start(WorkCallback work, StopCallback onStop)
{
    if (isRunning())
        return;

    m_control = std::make_shared<Control>();
    m_control->work = std::move(work);
    m_onStop = std::move(onStop);

    // Held so that the thread cannot reach its callback, and through it this object, before m_thread is set.
    Lock lock(m_control->mutex);
    try {
        m_thread = std::thread([control = m_control] { run(*control); });
    } catch (const std::system_error&) {
        lock.unlock();
        raiseCriticalError("Failed to create thread handle.");
    }
}

void WorkerThread::stop()
{
    if (!isRunning())
        return;

    {
        const Lock lock(m_control->mutex);
        m_control->isStopping = true;
    }
    m_control->changed.notifyAll();

    // A thread cannot join itself. Once detached, it leaves the loop when the current callback
    // returns.
    if (m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach();
        return;
    }
    if (m_onStop)
        m_onStop();
    m_thread.join();
}

void WorkerThread::wake()
{
    if (!m_control)
        return;
    {
        const Lock lock(m_control->mutex);
        m_control->isWoken = true;
    }
    m_control->changed.notifyAll();
}

void WorkerThread::run(Control& control)
{
    logDebug("Thread", "Worker thread started");
    for (Step step = Step::Worked;; step = control.work()) {
        Lock lock(control.mutex);
        // The flag outlasts the notification, so a `wake` during the callback is not lost: the
        // callback reports Idle, the wait finds isWoken set and the loop goes on at once.
        control.changed.wait(lock, [&] { return step == Step::Worked || control.isWoken || control.isStopping; });
        if (control.isStopping)
            break;
        control.isWoken = false;
    }
    logDebug("Thread", "Worker thread ended");
}

} // namespace kro::tools
