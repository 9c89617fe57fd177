#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace kro::tools {

/// A thread that calls a work callback over and over until it is stopped, and sleeps while there is nothing to do.
class WorkerThread {
public:
    enum class Step { Worked, Idle };
    /// After `Idle` the thread sleeps until `wake` or `stop`. An exception that escapes ends the program.
    using WorkCallback = std::function<Step()>;
    /// Runs on the stopping thread, to release a work callback that blocks.
    using StopCallback = std::function<void()>;

    WorkerThread();
    ~WorkerThread();

    /// Does nothing while the thread runs.
    void start(WorkCallback work, StopCallback onStop = {});
    /// Waits for the thread to end; called on the thread itself, it lets it end on its own.
    void stop();
    /// Has the work callback called at least once more, even if it is about to report `Idle`.
    void wake();

    [[nodiscard]] bool isRunning() const { return m_thread.joinable(); }

private:
    struct Control;

    static void run(Control& control);

    // Shared with the thread, which outlives this object when it stops itself.
    std::shared_ptr<Control> m_control;
    StopCallback m_onStop;
    std::thread m_thread;
};

} // namespace kro::tools
