/*
 * Turns quit signals into a flag that the program polls, and crash signals into a call of the
 * given callback.
 */
#include "engine/platform/os/Signals.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>

namespace kro::platform::os {
namespace {

constexpr std::size_t kSpareStackBytes = 256 << 10;

std::atomic<bool> s_isQuitRequested = false;
std::atomic<void (*)()> s_crashCallback = nullptr;

void handle(int signal, void (*handler)(int), int flags)
{
    struct sigaction action {};
    // The braces above leave the mask empty, so during a handler just its own signal is blocked.
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

void onQuitSignal(int /*signal*/)
{
    s_isQuitRequested = true;
}

void onCrashSignal(int /*signal*/)
{
    s_crashCallback.load()();
}

} // namespace

void catchQuitSignals()
{
    // SA_RESTART resumes many interrupted system calls instead of failing them with EINTR.
    for (const int signal : {SIGINT, SIGTERM})
        handle(signal, onQuitSignal, SA_RESTART);
}

bool isQuitRequested()
{
    return s_isQuitRequested;
}

void catchCrashSignals(void (*callback)())
{
    // Stored before the handlers go in, so onCrashSignal() finds it set. It must not be null.
    s_crashCallback = callback;

    // After a stack overflow the normal stack has no room for a handler. Static, because the
    // memory stays in use after this returns.
    static std::array<std::byte, kSpareStackBytes> spareStack;
    const stack_t stack{.ss_sp = spareStack.data(), .ss_size = spareStack.size()};
    sigaltstack(&stack, nullptr);

    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT})
        handle(signal, onCrashSignal, SA_ONSTACK);
}

} // namespace kro::platform::os
