/*
 * Opens the platform's window for a test and pumps its events until a condition holds.
 */
#include "tests/platform/support/OpenWindow.h"

#include "engine/platform/DesktopPlatform.h"
#include "tests/support/Environment.h"

namespace test {

OpenWindow::OpenWindow(std::uint32_t width, std::uint32_t height)
{
    requireDisplay();
    m_platform = std::make_unique<kro::DesktopPlatform>(getFolders(), getClock());
    m_platform->setTitle("Korvath - test");
    m_platform->setVideoMode({width, height, 32, false, false, false});
}

bool OpenWindow::dispatchUntil(const std::function<bool()>& isDone)
{
    return waitUntil([&] {
        // Polling comes first, so that input which has just arrived is dispatched before the
        // condition is checked in the same round.
        m_platform->processEvents();
        m_input.dispatch();
        return isDone();
    });
}

} // namespace test
