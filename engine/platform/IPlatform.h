#pragma once

// The engine's view of the machine: the window with its OpenGL context, its input, the folders and the clock.
//
// - There is one, reached as `IPlatform::instance()`. It is made before the core and outlives it.
// - From the first `setVideoMode` on there is always a current context, also after the player has closed the window.
// - Contexts share textures, buffers and programs, so those outlive a change of mode; framebuffer objects and all
//   context state do not.
// - Main thread only.

#include "engine/io/Folders.h"
#include "engine/platform/ICursor.h"
#include "engine/platform/IGameInfo.h"
#include "engine/platform/VideoMode.h"
#include "engine/tools/Singleton.h"

#include <functional>
#include <memory>
#include <vector>

namespace kro {

namespace time {
class IClock;
}

class IPlatform : public tools::Singleton<IPlatform> {
public:
    virtual ~IPlatform() = default;

    /// Hands the window's pending input to the input manager, if there is one.
    virtual void processEvents() = 0;
    /// Swaps the buffers.
    virtual void display() = 0;
    [[nodiscard]] virtual bool hasFocus() const = 0;
    /// False once the player has closed the window or the process has been asked to end.
    [[nodiscard]] virtual bool isOpen() const = 0;
    /// Gives the screen back to the desktop, for good. Nothing may be drawn afterwards.
    virtual void destroyWindow() = 0;

    [[nodiscard]] virtual const std::string& getTitle() const = 0;
    virtual void setTitle(std::string_view title) = 0;

    [[nodiscard]] virtual const io::Folders& getFolders() const = 0;

    /// The mode last set, with the display's refresh rate. The reference stays valid and follows later changes.
    [[nodiscard]] virtual const VideoMode& getVideoMode() const = 0;
    [[nodiscard]] virtual VideoMode getDesktopVideoMode() const = 0;
    /// Appends the full-screen modes that are at least that large.
    virtual void queryVideoModes(std::vector<VideoMode>& modes, std::uint32_t minWidth, std::uint32_t minHeight,
                                 std::uint32_t minColorBits) const = 0;
    /// Opens the window, or replaces it and then calls the re-creation callback. Failure is a critical error.
    virtual void setVideoMode(const VideoMode& mode) = 0;
    virtual void setWindowRecreatedCallback(std::function<void()> callback) = 0;

    [[nodiscard]] virtual const time::IClock& getClock() const = 0;
    [[nodiscard]] std::int32_t getMilliseconds() const;
    [[nodiscard]] float getSeconds() const;

    virtual void setGameInfo(std::unique_ptr<IGameInfo> info) = 0;
    /// Null until the game has set it.
    [[nodiscard]] virtual IGameInfo* getGameInfo() const = 0;

    [[nodiscard]] virtual platform::ICursor& getCursor() = 0;
};

} // namespace kro
