/*
 * Runs the game's window on SFML. setVideoMode() settles the size, has createWindow() make the
 * window and its OpenGL context, and then fits a windowed mode into the desktop with its real
 * frame. Each processEvents() drains the event queue, handles closing and focus here and passes
 * the rest to the input translator. Closing only sets a flag, while the window object is kept and
 * reused for later modes.
 */
#include "engine/platform/DesktopPlatform.h"

#include "engine/platform/InputTranslator.h"
#include "engine/platform/os/Signals.h"
#include "engine/tools/CriticalError.h"

#include <SFML/Window/Window.hpp>

#include <thread>

namespace kro {
namespace {

constexpr unsigned kOpenGLMajorVersion = 3;
/// What a display needs to settle after a change of mode.
constexpr std::chrono::milliseconds kSettleTime{250};

sf::String toLibraryString(const std::string& text)
{
    return sf::String::fromUtf8(text.begin(), text.end());
}

/// The display's full-screen mode of that size, with the wanted colours if it has a choice.
std::optional<sf::VideoMode> findFullscreenMode(const VideoMode& mode)
{
    // isValid() also compares the colour depth. If 1920x1080 is offered with 32 bits only, a
    // request for 16 bits fails here and the loop below finds the 32-bit mode.
    if (const sf::VideoMode exact(mode.width, mode.height, mode.colorBits); exact.isValid())
        return exact;
    for (const sf::VideoMode& offered : sf::VideoMode::getFullscreenModes()) {
        if (offered.width == mode.width && offered.height == mode.height)
            return offered;
    }
    return std::nullopt;
}

} // namespace

DesktopPlatform::DesktopPlatform(io::Folders folders, const time::IClock& clock)
    : m_folders(std::move(folders))
    , m_clock(clock)
    , m_translator(std::make_unique<platform::InputTranslator>(*this))
{
}

// Defined here because the header only declares InputTranslator and sf::Window, and their
// unique_ptr members need the complete types to delete them.
DesktopPlatform::~DesktopPlatform() = default;

void DesktopPlatform::processEvents()
{
    // The signal only leaves a request behind, which is picked up once per call.
    if (platform::os::isQuitRequested())
        m_isClosed = true;
    for (sf::Event event{}; m_window && m_window->pollEvent(event);)
        processEvent(event);
    // Cheap when nothing has changed, since the cursor remembers what it set last.
    m_cursor.apply();
}

void DesktopPlatform::processEvent(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::Closed:
        m_isClosed = true;
        break;
    case sf::Event::LostFocus:
        m_hasFocus = false;
        // Key releases go to another window from now on, so held keys would otherwise stay down.
        m_translator->releaseHeldKeys();
        break;
    case sf::Event::GainedFocus:
        m_hasFocus = true;
        // Modifiers may have been pressed or released while the events went elsewhere.
        m_translator->readModifiersFromKeyboard();
        break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        // A click can arrive before the focus does. The modifiers are read first so that the click
        // is translated with the right ones, then the focus is requested. m_hasFocus itself waits
        // for the GainedFocus event.
        if (!m_hasFocus) {
            m_translator->readModifiersFromKeyboard();
            m_desktop.focus(m_window->getSystemHandle());
        }
        // The click that brings the focus still counts as input.
        [[fallthrough]];
    default:
        m_translator->translate(event);
        break;
    }
}

void DesktopPlatform::display()
{
    if (m_window)
        m_window->display();
}

void DesktopPlatform::destroyWindow()
{
    m_isClosed = true;
    // Detached before the window closes, so that later calls of apply() do not use its handle.
    m_cursor.setWindow(platform::os::Desktop::kNone);
    if (m_window)
        m_window->close();
}

void DesktopPlatform::setTitle(std::string_view title)
{
    m_title = title;
    if (m_window)
        m_window->setTitle(toLibraryString(m_title));
}

VideoMode DesktopPlatform::getDesktopVideoMode() const
{
    VideoMode mode;
    // Without a display the library is not asked. The empty mode has width 0, so the defaults of
    // VideoMode stay.
    const sf::VideoMode desktop = m_desktop.isAvailable() ? sf::VideoMode::getDesktopMode() : sf::VideoMode();
    if (desktop.width > 0) {
        mode.width = desktop.width;
        mode.height = desktop.height;
        mode.colorBits = desktop.bitsPerPixel;
    }
    mode.refreshRate = getRefreshRate();
    return mode;
}

std::uint32_t DesktopPlatform::getRefreshRate() const
{
    return m_desktop.getRefreshRate().value_or(VideoMode::kDefaultRefreshRate);
}

void DesktopPlatform::queryVideoModes(std::vector<VideoMode>& modes, std::uint32_t minWidth, std::uint32_t minHeight,
                                      std::uint32_t minColorBits) const
{
    if (!m_desktop.isAvailable())
        return;
    for (const sf::VideoMode& mode : sf::VideoMode::getFullscreenModes()) {
        // Each minimum must hold by itself: with 1024x768 wanted, 1280x720 is left out because 720
        // < 768.
        if (mode.width >= minWidth && mode.height >= minHeight && mode.bitsPerPixel >= minColorBits)
            modes.emplace_back(mode.width, mode.height, mode.bitsPerPixel, true, true, false);
    }
}

void DesktopPlatform::setVideoMode(const VideoMode& requested)
{
    // The first call has no window yet, and so no keys to release, no wait and no callback.
    const bool isRecreation = m_window != nullptr;
    if (isRecreation) {
        // The old window will not report the release of keys that are held across the change.
        m_translator->releaseHeldKeys();
        m_window->close();
    }

    VideoMode mode = requested;
    // Settings outlive monitors. The mode must tell the window's true size, since everything is laid out by it.
    if (mode.fullscreen && m_desktop.isAvailable() && !findFullscreenMode(mode)) {
        // A saved 2560x1440 on a display that offers no such mode becomes the desktop's size, say
        // 1920x1080. createWindow() then looks for a full-screen mode of that size.
        const VideoMode desktop = getDesktopVideoMode();
        mode.width = desktop.width;
        mode.height = desktop.height;
    }
    // The window library would centre the window by the screen's width on both axes, often partly below the screen.
    const bool isPlaced = !mode.fullscreen && m_desktop.isAvailable() && mode.hasUsableSize();
    if (isPlaced) {
        // The frame is not known before the window exists, but the inside must fit already.
        const platform::WindowPlacement inside =
            platform::placeWindow(mode.width, mode.height, getWindowArea(mode), {});
        mode.width = inside.width;
        mode.height = inside.height;
    }
    if (!createWindow(mode))
        raiseCriticalError("Failed to create OpenGL context at " + formatVideoMode(requested));
    // Second pass, now that the window exists and its frame can be measured. It may shrink the
    // mode once more, so m_mode is stored only afterwards.
    if (isPlaced)
        placeWindow(mode);
    m_mode = mode;
    // Read after the change, as a full-screen mode can bring another refresh rate.
    m_mode.refreshRate = getRefreshRate();

    if (isRecreation) {
        std::this_thread::sleep_for(kSettleTime);
        // Runs last, so that the callback sees the new context and the new mode.
        if (m_onRecreated)
            m_onRecreated();
    }
}

platform::ScreenArea DesktopPlatform::getWindowArea(const VideoMode& mode) const
{
    const VideoMode desktop = getDesktopVideoMode();
    const platform::ScreenArea screen{.width = static_cast<int>(desktop.width),
                                      .height = static_cast<int>(desktop.height)};
    // A window without a frame stands in for full screen, over the panels too.
    if (mode.borderless)
        return screen;
    // Falls back to the whole screen when the work area is unknown.
    return m_desktop.getWorkArea().value_or(screen);
}

void DesktopPlatform::placeWindow(VideoMode& mode)
{
    // Waits for the window manager to add the frame; a borderless window has none to wait for.
    const platform::FrameExtents frame =
        mode.borderless ? platform::FrameExtents{} : m_desktop.waitForFrameExtents(m_window->getSystemHandle());
    const platform::WindowPlacement placement =
        platform::placeWindow(mode.width, mode.height, getWindowArea(mode), frame);
    // The size is written back to the caller's mode, which must match the window.
    if (placement.width != mode.width || placement.height != mode.height) {
        m_window->setSize({placement.width, placement.height});
        mode.width = placement.width;
        mode.height = placement.height;
    }
    // The window manager puts the frame's corner there, or the window's own when there is no frame.
    m_window->setPosition({placement.x, placement.y});
}

bool DesktopPlatform::createWindow(const VideoMode& mode)
{
    if (!m_desktop.isAvailable() || !mode.hasUsableSize())
        return false;

    sf::VideoMode size(mode.width, mode.height, mode.colorBits);
    // A title bar alone gives neither a resizable border nor a close button. Full screen starts
    // without a style too, and keeps that if no full-screen mode fits: the window then merely has
    // the requested size.
    sf::Uint32 style = mode.fullscreen || mode.borderless ? sf::Style::None : sf::Style::Titlebar;
    if (const auto fullscreen = mode.fullscreen ? findFullscreenMode(mode) : std::nullopt) {
        size = *fullscreen;
        style = sf::Style::Fullscreen;
    }

    // An existing object is reused: create() replaces the window and context inside it.
    if (!m_window)
        m_window = std::make_unique<sf::Window>();
    m_window->create(size, toLibraryString(m_title), style,
                     sf::ContextSettings(mode.depthBits, 0, mode.antialiasingLevel, kOpenGLMajorVersion, 0));
    // The library may settle for an older context than requested, so the version it got is checked
    // as well.
    if (!m_window->isOpen() || m_window->getSettings().majorVersion < kOpenGLMajorVersion)
        return false;

    // Each creation gives a new system handle, and the cursor has to be set on it again.
    m_cursor.setWindow(m_window->getSystemHandle());
    m_window->setKeyRepeatEnabled(true);
    // Only one of the two paces the frames: with both requested, vertical sync is off and the
    // limit applies. A limit of 0 means none.
    m_window->setVerticalSyncEnabled(mode.vsync && !mode.limitFrameRate);
    m_window->setFramerateLimit(mode.limitFrameRate ? mode.frameRateLimit : 0);
    return true;
}

} // namespace kro
