#include "engine/platform/os/Shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>

namespace kro::platform::os {
namespace {

constexpr pid_t kNoProcess = 0;

/// Openers that may still run; some last as long as the browser that they start.
std::array<std::atomic<pid_t>, 16> s_openers;

char* const* copyEnvironment()
{
    std::size_t count = 0;
    while (environ[count])
        ++count;
    char** copy = new char*[count + 1];
    std::copy_n(environ, count + 1, copy);
    return copy;
}

/// What is set later configures our own libraries and would mislead other programs. Never freed: a crash may come last.
char* const* const s_startEnvironment = copyEnvironment();

/// The arguments end with a null pointer.
pid_t spawn(std::initializer_list<const char*> arguments)
{
    // Inside a signal handler, signals are blocked that the child must not inherit so.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t child = kNoProcess;
    const int error = posix_spawnp(&child, *arguments.begin(), nullptr, &attributes,
                                   const_cast<char* const*>(arguments.begin()), s_startEnvironment);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? child : kNoProcess;
}

void reapLater(pid_t child)
{
    for (std::atomic<pid_t>& opener : s_openers) {
        if (opener == kNoProcess || waitpid(opener, nullptr, WNOHANG) != 0) {
            opener = child;
            child = kNoProcess;
        }
    }
}

/// False when the program is missing or could not show the dialog.
bool runDialog(std::initializer_list<const char*> arguments)
{
    constexpr int kDismissedStatus = 1;
    const pid_t child = spawn(arguments);
    if (child == kNoProcess)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return !WIFEXITED(status) || WEXITSTATUS(status) <= kDismissedStatus;
}

void printError(const char* text)
{
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
}

} // namespace

bool openURL(const char* target)
{
    if (*target == '\0' || *target == '-')
        return false;
    const pid_t child = spawn({"xdg-open", target, nullptr});
    reapLater(child);
    return child != kNoProcess;
}

void showErrorBox(const char* caption, const char* text)
{
    printError(text);
    printError("\n");
    if (!runDialog({"zenity", "--error", "--no-markup", "--title", caption, "--text", text, nullptr}))
        runDialog({"xmessage", "-center", "-title", caption, text, nullptr});
}

} // namespace kro::platform::os
