/*
 * Gives a test process private folders, a headless display and fake desktop programs, all through
 * environment variables, so that child processes inherit the same. The home variable doubles as
 * the mark that this is done: a process that finds it set keeps what it inherited. The fakes
 * record their arguments in files under that home, from which getStandInArguments reads them back.
 */
#include "tests/support/Environment.h"

#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace test {
namespace {

namespace fs = std::filesystem;

// Set for child processes: a death test starts the program anew and must share its parent's world.
constexpr const char* kHomeVariable = "KORVATH_TEST_HOME";

void setVariable(const char* name, const std::string& value)
{
    setenv(name, value.c_str(), 1);
}

void installStandIns(const TempFolder& home)
{
    // $0 is the script's own path, so zenity records into bin/zenity.arguments. Each argument ends
    // in a NUL, and later calls append.
    for (const std::string program : {"zenity", "xmessage", "xdg-open", "dbus-launch"})
        fs::permissions(home.write("bin/" + program, "#!/bin/sh\nprintf '%s\\0' \"$@\" >>\"$0.arguments\"\n"),
                        fs::perms::owner_all);
    setVariable("PATH", (home.getPath() / "bin").string() + ':' + getenv("PATH"));
}

} // namespace

void isolateProcess()
{
    if (getenv(kHomeVariable))
        return;

    // Static, so that the folder lasts until the process exits; a child that returned above never
    // owns it and so cannot remove it.
    static const TempFolder home;
    setVariable(kHomeVariable, home.getPath());
    setVariable("HOME", home.getPath());
    setVariable("XDG_RUNTIME_DIR", home.getPath());
    setVariable("XDG_DATA_HOME", home.getPath() / "data");
    setVariable("XDG_CONFIG_HOME", home.getPath() / "config");
    // Shared by all tests, so that shaders and fonts are prepared once.
    setVariable("XDG_CACHE_HOME", getBuildFolder() / "cache");
    setVariable("ALSOFT_DRIVERS", "null");
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        unsetenv(name);
    installStandIns(home);
}

void requireDisplay()
{
    // Must come first: it clears the user's DISPLAY, so one found below was set by an earlier call
    // here or in the parent.
    isolateProcess();
    if (getenv("DISPLAY"))
        return;

    // The server inherits just the write end: both start as close-on-exec, and the flag is cleared
    // on that one.
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0 || fcntl(ends[1], F_SETFD, 0) != 0)
        throw std::runtime_error("No pipe for Xvfb.");
    // Never destroyed: libraries still talk to the display while the process exits. The server ends with the process.
    [[maybe_unused]] static const Process* volatile server = new Process(
        {"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"},
        {.outputFile = "/dev/null"});
    // With our copy still open, the read below would never see the end of the pipe if the server
    // died early.
    close(ends[1]);

    std::string number;
    for (char digit = 0; read(ends[0], &digit, 1) == 1 && digit != '\n';)
        number += digit;
    close(ends[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start.");
    setVariable("DISPLAY", ':' + number);
}

std::vector<std::string> getStandInArguments(const std::string& program)
{
    // NUL separators keep spaces and newlines inside an argument intact. Without a record file the
    // result is empty.
    std::istringstream record(readFile(fs::path(getenv(kHomeVariable)) / "bin" / (program + ".arguments")));
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(record, argument, '\0');)
        arguments.push_back(argument);
    return arguments;
}

fs::path getSourceFolder()
{
    return KORVATH_SOURCE_DIR;
}

fs::path getBuildFolder()
{
    return KORVATH_BINARY_DIR;
}

fs::path getScreenshotPath(const std::string& name)
{
    const fs::path folder = getBuildFolder() / "screenshots";
    fs::create_directories(folder);
    return folder / (name + ".png");
}

bool waitUntil(const std::function<bool()>& isDone, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!isDone()) {
        // Checked after a failed poll, so isDone runs at least once even with a limit of 0.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace test
