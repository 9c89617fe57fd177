#include "engine/core/Failure.h"

#include "engine/log/LogManager.h"
#include "engine/log/LogViewer.h"
#include "engine/platform/IPlatform.h"
#include "engine/platform/os/Shell.h"
#include "engine/platform/os/Signals.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/ObjectPool.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace kro {
namespace {

namespace os = platform::os;
using namespace std::chrono_literals;
using tools::LogLevel;

constexpr auto kCleanUpPatience = 6s;
constexpr std::size_t kMaxBoxTextBytes = 4000;

enum class Failure { None, CriticalError, Crash };
enum class Role { Bystander, Failing, Standby };

struct ViewerPaths {
    std::filesystem::path installed;
    std::filesystem::path besideLogs;
};

std::atomic<Failure> s_failure = Failure::None;
std::atomic<bool> s_mayCleanUp = false;
std::atomic<bool> s_isCleanUpOver = false;
bool s_hasMainThreadFailed = false;
// Never destroyed: static destructors can crash too.
const ViewerPaths* s_viewerPaths = nullptr;
thread_local Role s_role = Role::Bystander;

[[noreturn]] void halt()
{
    for (;;)
        std::this_thread::sleep_for(1h);
}

void closeLogs()
{
    static constexpr std::array<log::LogManager::Line, 2> kLines = {{
        {LogLevel::Critical, "Core", "A critical exception was raised at hardware level."},
        {LogLevel::Info, "Core", "Shutting down engine core."},
    }};
    // A critical error has been logged by the time it gets here.
    if (log::LogManager* manager = log::LogManager::find())
        manager->closeDevices(std::span(kLines).subspan(s_failure == Failure::Crash ? 0 : 1));
}

void standBy()
{
    s_role = Role::Standby;
    s_mayCleanUp.wait(false);
    closeLogs();
    // Otherwise the main thread may still be drawing.
    if (IPlatform* platform = s_hasMainThreadFailed ? IPlatform::find() : nullptr)
        platform->destroyWindow();
    s_isCleanUpOver = true;
    halt();
}

/// Returns only on the thread that failed first, once the clean-up is over or overdue.
void beginEnd(Failure failure)
{
    if (s_role == Role::Standby) {
        s_isCleanUpOver = true;
        halt();
    }
    if (s_role == Role::Failing)
        std::_Exit(s_failure == Failure::Crash ? kCrashStatus : kCriticalErrorStatus);
    if (Failure none = Failure::None; !s_failure.compare_exchange_strong(none, failure))
        halt();

    s_role = Role::Failing;
    s_hasMainThreadFailed = tools::isMainThread();
    s_mayCleanUp = true;
    s_mayCleanUp.notify_one();
    const auto deadline = std::chrono::steady_clock::now() + kCleanUpPatience;
    while (!s_isCleanUpOver && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
}

void onCriticalError(std::string_view text)
{
    beginEnd(Failure::CriticalError);
    constexpr const char* kFormat = "A critical error occured:\n\n%.*s\n\nThe program will now terminate.";
    std::array<char, kMaxBoxTextBytes + std::string_view(kFormat).size()> message{};
    std::snprintf(message.data(), message.size(), kFormat, static_cast<int>(std::min(text.size(), kMaxBoxTextBytes)),
                  text.empty() ? "" : text.data());
    os::showErrorBox("Error", message.data());
}

void onTerminate()
{
    try {
        if (const std::exception_ptr uncaught = std::current_exception())
            std::rethrow_exception(uncaught);
    } catch (const std::exception& error) {
        tools::log(LogLevel::Critical, "Core", error.what());
    } catch (...) {
        // It has nothing to tell.
    }
    onCriticalException();
}

const std::filesystem::path& chooseViewer()
{
    std::error_code ignored;
    const auto& [installed, besideLogs] = *s_viewerPaths;
    return !exists(installed, ignored) && exists(besideLogs, ignored) ? besideLogs : installed;
}

} // namespace

void installFailureHandlers(const io::Folders& folders)
{
    s_viewerPaths = new ViewerPaths{.installed = tools::concat(folders.base, "../", log::kLogViewerPath),
                                    .besideLogs = tools::concat(folders.writable, log::kLogViewerPath)};
    std::thread(standBy).detach();
    setCriticalErrorHandler(onCriticalError);
    os::catchCrashSignals(onCriticalException);
    std::set_terminate(onTerminate);
}

void onCriticalException()
{
    beginEnd(Failure::Crash);
    os::openURL(chooseViewer().c_str());
    std::_Exit(kCrashStatus);
}

void haltIfFailing()
{
    if (s_failure != Failure::None)
        halt();
}

} // namespace kro
