#pragma once

// Every test process has a world of its own: home folder, display and stand-ins for the desktop's programs. So tests
// run side by side, and none can touch the user's desktop or saved settings.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test {

/// Points HOME and the XDG folders at a fresh folder, mutes the audio, forgets the user's display and puts the
/// stand-ins for zenity, xmessage, xdg-open and dbus-launch first on PATH. `main` calls it; child processes
/// inherit all of it.
void isolateProcess();

/// Starts this process's Xvfb (1920 x 1080, no window manager) unless it runs already, and points DISPLAY at it.
void requireDisplay();

/// The arguments of every call so far of the stand-in for `program`, one after the other.
[[nodiscard]] std::vector<std::string> getStandInArguments(const std::string& program);

/// The root of the source tree, and of the preset's build tree (which holds bin/ and data/).
[[nodiscard]] std::filesystem::path getSourceFolder();
[[nodiscard]] std::filesystem::path getBuildFolder();

/// Where a test saves a picture for people to look at.
[[nodiscard]] std::filesystem::path getScreenshotPath(const std::string& name);

/// Polls until `isDone` holds; false when the limit, which only a failing test should reach, runs out first.
[[nodiscard]] bool waitUntil(const std::function<bool()>& isDone,
                             std::chrono::milliseconds limit = std::chrono::seconds(60));

} // namespace test
