#pragma once

#include <condition_variable>
#include <mutex>

namespace kro::tools {

/// Not recursive. A thread holds at most one at a time.
using Mutex = std::mutex;
using Lock = std::unique_lock<Mutex>;

/// Lets threads sleep until state that a Mutex guards has changed.
class Condition {
public:
    /// Returns, with the lock held, once `isReady` is true.
    template <class Predicate>
    void wait(Lock& lock, Predicate isReady)
    {
        m_variable.wait(lock, isReady);
    }

    void notifyOne() { m_variable.notify_one(); }
    void notifyAll() { m_variable.notify_all(); }

private:
    std::condition_variable m_variable;
};

} // namespace kro::tools
