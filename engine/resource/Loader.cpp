/*
 * Runs jobs one by one on its own thread, from a queue that requests fill. `work` pops a resource,
 * picks a job from its content and state, runs it unlocked and lets `settle` publish the outcome
 * or queue it again. Calls for the main thread go the other way, through the single slot
 * `m_posted`, which is emptied by `pump` and by the waits.
 */
#include "engine/resource/Loader.h"

#include "engine/tools/CriticalError.h"
#include "engine/tools/Log.h"
#include "engine/tools/ScopeExit.h"

#include <exception>
#include <utility>

namespace kro::resource {
namespace {

constexpr std::size_t kReadBufferBytes = std::size_t{4} << 20;

thread_local bool s_isLoaderThread = false;

} // namespace

Loader::Loader() : m_readBuffer(kReadBufferBytes)
{
    m_thread.start([this] { return work(); });
}

void Loader::requestLoad(IResource& resource, LoadQueue::Position position)
{
    {
        const tools::Lock lock(m_mutex);
        // The content is written only after a job, so during an unload it still says Loaded;
        // `m_current` tells that case apart. The request is then queued, and the load follows the
        // unload.
        if (resource.m_content == ResourceState::Loaded && m_current != &resource) {
            // If an unload was asked for, it has not begun.
            m_queue.remove(resource);
            resource.m_state = ResourceState::Loaded;
            return;
        }
        resource.m_state = ResourceState::Queued;
        m_queue.push(resource, position);
    }
    m_thread.wake();
}

void Loader::requestUnload(IResource& resource)
{
    {
        const tools::Lock lock(m_mutex);
        resource.m_state = ResourceState::UnloadRequested;
        m_queue.push(resource, LoadQueue::Position::Front);
    }
    m_thread.wake();
}

void Loader::waitFor(const IResource& resource)
{
    pumpUntil([&] { return resource.m_state != ResourceState::Queued; });
}

void Loader::waitUntilIdle()
{
    pumpUntil([this] { return m_queue.isEmpty() && !m_current; });
}

void Loader::pumpUntil(tools::FunctionRef<bool()> isDone)
{
    tools::Lock lock(m_mutex);
    while (!m_isStopped && !isDone()) {
        // A posted operation must end the wait too: the loader stands still until it has run, so
        // waiting for `isDone` alone could block both threads for good.
        m_changed.wait(lock, [&] { return m_posted || isDone(); });
        runPosted(lock);
    }
}

void Loader::pump()
{
    tools::Lock lock(m_mutex);
    runPosted(lock);
}

void Loader::runPosted(tools::Lock& lock)
{
    // Emptied before the call, so that an operation which pumps does not run itself again.
    const auto* operation = std::exchange(m_posted, nullptr);
    if (!operation)
        return;

    lock.unlock();
    const tools::ScopeExit releaseLoader([&] {
        lock.lock();
        m_isPostedDone = true;
        m_changed.notifyAll();
    });
    (*operation)();
}

void Loader::runOnMainThread(tools::FunctionRef<void()> operation)
{
    tools::Lock lock(m_mutex);
    if (m_isStopped)
        return;
    if (!s_isLoaderThread) {
        lock.unlock();
        operation();
        return;
    }

    m_posted = &operation;
    m_isPostedDone = false;
    m_changed.notifyAll();
    m_changed.wait(lock, [this] { return m_isPostedDone || m_isStopped; });
}

void Loader::stop()
{
    {
        const tools::Lock lock(m_mutex);
        m_isStopped = true;
        m_posted = nullptr;
    }
    // Frees a loader that waits in `runOnMainThread`. Stopping the thread first would leave each
    // side waiting for the other.
    m_changed.notifyAll();
    m_thread.stop();
}

std::uint8_t* Loader::findReadBuffer(std::size_t size)
{
    return s_isLoaderThread && size < kReadBufferBytes ? m_readBuffer.data() : nullptr;
}

tools::WorkerThread::Step Loader::work()
{
    s_isLoaderThread = true;

    tools::Lock lock(m_mutex);
    if (m_isStopped || m_queue.isEmpty())
        return tools::WorkerThread::Step::Idle;

    IResource& resource = m_queue.pop();
    const Job job = chooseJob(resource);
    m_current = &resource;

    lock.unlock();
    const ResourceState content = run(job, resource);
    lock.lock();

    m_current = nullptr;
    resource.m_content = content;
    settle(resource, job);
    m_changed.notifyAll();
    return tools::WorkerThread::Step::Worked;
}

Loader::Job Loader::chooseJob(const IResource& resource)
{
    // Also before another try: a failed load may have left something, such as a stand-in picture.
    if (resource.m_content != ResourceState::Unloaded)
        return Job::Unload;
    // None is for an unload asked for before the load began: there is nothing to release, but
    // `settle` must still publish Unloaded.
    return resource.m_state == ResourceState::Queued ? Job::Load : Job::None;
}

ResourceState Loader::run(Job job, IResource& resource)
try {
    if (job == Job::Unload)
        resource.unload();
    if (job != Job::Load)
        return ResourceState::Unloaded;

    tools::logDebug("Resource", "Loading: ", resource.getName());
    const ResourceState result = resource.load();
    resource.releaseWorkingData();
    if (result == ResourceState::Loaded)
        return result;
    tools::logWarning("Resource", "Failed to load: ", resource.getName());
    return ResourceState::Failed;
} catch (const std::exception& error) {
    raiseCriticalError(error.what());
}

void Loader::settle(IResource& resource, Job job)
{
    const bool isWanted = resource.m_state == ResourceState::Queued;
    // The wish and the job disagree when, say, a failed resource is requested again: the state is
    // Queued but the job was Unload, so it returns to the front and the next turn loads it.
    if (isWanted != (job == Job::Load)) {
        m_queue.push(resource, LoadQueue::Position::Front);
        return;
    }
    m_queue.remove(resource);
    // Published last, after the queue has let go of the resource: the main thread reads the state
    // without the lock and may delete what is Unloaded.
    resource.m_state = resource.m_content;
}

} // namespace kro::resource
