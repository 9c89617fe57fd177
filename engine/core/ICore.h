#pragma once

// The engine core creates the managers, drives them once per frame and destroys them, each in a fixed order. The game
// derives from it and fills in three hooks. Main thread only.
//
//     construct, `init`, `update` until it returns false or the window closes, `shutdown`, destroy

#include "engine/tools/Singleton.h"

#include <memory>

namespace kro {

class IPlatform;

class ICore : public tools::Singleton<ICore> {
public:
    virtual ~ICore();

    /// Does nothing when initialised. The platform supplies the folders and the clock, and must outlive the core.
    void init(IPlatform& platform);
    /// Runs one frame, without swapping buffers. False once the game has ended, and before it has started.
    bool update();
    /// Does nothing unless initialised.
    void shutdown();
    /// Rebuilds everything that lives in the OpenGL context or depends on the window's size.
    virtual void resetGraphics();

    /// Pauses all sound when the window loses the focus and resumes it when the focus is back.
    void onFocusChanged(bool hasFocus);

    [[nodiscard]] bool isInitialized() const { return m_isInitialized; }
    /// From `init` on. The managers are reached through their own classes.
    [[nodiscard]] IPlatform& getPlatform() const { return *m_platform; }

protected:
    ICore();

    /// Time, files and the log exist; the game must open the window here.
    virtual void onPreInit(IPlatform& platform) = 0;
    /// Every manager exists. Returns whether the game has started.
    virtual bool onInit() { return false; }
    /// Every manager still exists.
    virtual void onShutdown() {}

private:
    struct Managers;

    void createServices();
    void createManagers();
    void runFrame();
    /// Returns whether the game goes on.
    [[nodiscard]] bool updateStates();

    IPlatform* m_platform = nullptr;
    std::unique_ptr<Managers> m_managers;
    bool m_isInitialized = false;
    bool m_hasStarted = false;
    bool m_hasEnded = false;
};

} // namespace kro
