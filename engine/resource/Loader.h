#pragma once

#include "engine/resource/IResource.h"
#include "engine/resource/LoadQueue.h"
#include "engine/tools/ByteBuffer.h"
#include "engine/tools/Mutex.h"
#include "engine/tools/WorkerThread.h"

namespace kro::resource {

/// The thread that loads and unloads resources, and all that it shares with the main thread.
///
/// One lock guards the queue, the call slot and every change of a resource's state. The main thread only says what it
/// wants, by setting the state; the loader does one job at a time and then looks at the state again, so a wish that
/// changes during a job is never lost. It does not touch a resource after it has published Unloaded.
class Loader {
public:
    Loader();

    void requestLoad(IResource& resource, LoadQueue::Position position);
    void requestUnload(IResource& resource);

    // Both pump while they wait, and return at once after `stop`.
    void waitFor(const IResource& resource);
    void waitUntilIdle();

    void pump();
    void runOnMainThread(tools::FunctionRef<void()> operation);

    /// Drops the queue and the posted operation, and waits for the job under way.
    void stop();

    /// The memory that all loads share; null on other threads and for sizes that it cannot hold.
    [[nodiscard]] std::uint8_t* findReadBuffer(std::size_t size);

private:
    enum class Job { None, Load, Unload };

    tools::WorkerThread::Step work();
    [[nodiscard]] static Job chooseJob(const IResource& resource);
    /// Returns the resource's new content.
    [[nodiscard]] static ResourceState run(Job job, IResource& resource);
    void settle(IResource& resource, Job job);

    void pumpUntil(tools::FunctionRef<bool()> isDone);
    void runPosted(tools::Lock& lock);

    tools::ByteBuffer m_readBuffer;

    tools::Mutex m_mutex;
    tools::Condition m_changed;
    LoadQueue m_queue;
    const IResource* m_current = nullptr;
    const tools::FunctionRef<void()>* m_posted = nullptr;
    bool m_isPostedDone = false;
    bool m_isStopped = false;

    tools::WorkerThread m_thread;
};

} // namespace kro::resource
