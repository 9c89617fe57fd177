#pragma once

#include "engine/platform/Cursor.h"
#include "engine/platform/IPlatform.h"
#include "engine/platform/WindowPlacement.h"

namespace sf {
class Event;
class Window;
} // namespace sf

namespace kro {

namespace platform {
class InputTranslator;
}

class DesktopPlatform final : public IPlatform {
public:
    /// Opens no window yet. The clock must outlive the platform.
    DesktopPlatform(io::Folders folders, const time::IClock& clock);
    ~DesktopPlatform() override;

    void processEvents() override;
    void display() override;
    [[nodiscard]] bool hasFocus() const override { return m_hasFocus; }
    [[nodiscard]] bool isOpen() const override { return m_window && !m_isClosed; }
    void destroyWindow() override;

    [[nodiscard]] const std::string& getTitle() const override { return m_title; }
    void setTitle(std::string_view title) override;

    [[nodiscard]] const io::Folders& getFolders() const override { return m_folders; }

    [[nodiscard]] const VideoMode& getVideoMode() const override { return m_mode; }
    [[nodiscard]] VideoMode getDesktopVideoMode() const override;
    void queryVideoModes(std::vector<VideoMode>& modes, std::uint32_t minWidth, std::uint32_t minHeight,
                         std::uint32_t minColorBits) const override;
    void setVideoMode(const VideoMode& requested) override;
    void setWindowRecreatedCallback(std::function<void()> callback) override { m_onRecreated = std::move(callback); }

    [[nodiscard]] const time::IClock& getClock() const override { return m_clock; }

    void setGameInfo(std::unique_ptr<IGameInfo> info) override { m_gameInfo = std::move(info); }
    [[nodiscard]] IGameInfo* getGameInfo() const override { return m_gameInfo.get(); }

    [[nodiscard]] platform::ICursor& getCursor() override { return m_cursor; }

private:
    void processEvent(const sf::Event& event);
    [[nodiscard]] bool createWindow(const VideoMode& mode);
    /// Where a window of that mode may lie: the desktop, less the window manager's panels for a framed one.
    [[nodiscard]] platform::ScreenArea getWindowArea(const VideoMode& mode) const;
    /// Centres the new window in its area and shrinks it where it does not fit there with its frame.
    void placeWindow(VideoMode& mode);
    [[nodiscard]] std::uint32_t getRefreshRate() const;

    io::Folders m_folders;
    const time::IClock& m_clock;
    platform::os::Desktop m_desktop;
    platform::Cursor m_cursor{m_desktop};
    std::unique_ptr<platform::InputTranslator> m_translator;
    /// Made on first use: the window library aborts when there is no display.
    std::unique_ptr<sf::Window> m_window;
    std::unique_ptr<IGameInfo> m_gameInfo;
    std::function<void()> m_onRecreated;
    VideoMode m_mode;
    std::string m_title;
    bool m_hasFocus = true;
    /// The window itself stays, because the rest of the frame and the shut-down need its context.
    bool m_isClosed = false;
};

} // namespace kro
