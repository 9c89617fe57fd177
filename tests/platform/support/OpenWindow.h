#pragma once

#include "engine/input/InputManager.h"
#include "engine/platform/IPlatform.h"
#include "tests/io/support/TempFileSystem.h"
#include "tests/time/support/ManualClock.h"

namespace test {

/// The engine up to the platform: files, hand-stepped time, the input manager, and an open window on the test's own
/// display whose OpenGL context is current.
class OpenWindow : public TempFileSystem, public SteppedTime {
public:
    explicit OpenWindow(std::uint32_t width = 640, std::uint32_t height = 480);

    [[nodiscard]] kro::IPlatform& getPlatform() { return *m_platform; }
    [[nodiscard]] kro::input::InputManager& getInput() { return m_input; }

    /// Polls the window and dispatches its input until `isDone` holds; false if it never does.
    [[nodiscard]] bool dispatchUntil(const std::function<bool()>& isDone);

private:
    std::unique_ptr<kro::IPlatform> m_platform;
    kro::input::InputManager m_input;
};

} // namespace test
