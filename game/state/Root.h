#pragma once

// The root of the state tree, which owns what all of the game relies on. Its life:
//
// 1. `onInit` publishes the game's script interface, builds the maps and starts to load the start page.
// 2. Some frames later the page registers its "RootScreen", and the root script starts.
// 3. When that script has no states left, the root is no longer active and the game ends.
//
// The root script's "onUpdate", "onRender", "onKeyInput" and "onFinish" are never called.

#include "engine/ui/IUIViewListener.h"
#include "game/state/ScriptState.h"

#include <memory>

namespace kro {
struct VideoMode;
}

namespace kro::resource {
class ResourcePackage;
}

namespace game {

class SceneUIBridge;
class SoundBridge;

namespace strategic {
class StrategicScene;
}

namespace tactical {
class TacticalScene;
}

} // namespace game

namespace game::state {

class Root final : public ScriptState, private kro::ui::IUIViewListener {
public:
    Root();
    ~Root() override;

    [[nodiscard]] bool isActive() const override { return !m_isScriptLoaded || hasChildren(); }

private:
    using PackagePointer = kro::tools::TIntrusiveSmartPointer<kro::resource::ResourcePackage>;

    void onInit() override;
    void onFinish() override;
    void onUpdate() override;
    void onRender() override;
    bool onKeyInput(const kro::input::Key::Event& event) override;

    void onScriptLoaded(kro::script::ScriptBridge& bridge) override;
    void onScriptUnloaded(kro::script::ScriptBridge& bridge) override;

    void onScreenRegistered(kro::ui::UIView& view, kro::ui::UIScriptObject* screen) override;
    void onRegisterScreensEnd(kro::ui::UIView& view) override;

    void createServices();
    void startRootScript();
    /// After a script's "Settings.setVideoMode", though not after a load, the tactical map draws with depth of field
    /// as the mode says.
    void onVideoModeSet(const kro::VideoMode& mode) const;

    std::unique_ptr<SoundBridge> m_sound;
    std::unique_ptr<SceneUIBridge> m_sceneToUI;
    std::unique_ptr<strategic::StrategicScene> m_strategicScene;
    std::unique_ptr<tactical::TacticalScene> m_tacticalScene;
    PackagePointer m_startPackage;
    PackagePointer m_runningPackage;

    kro::tools::WeakRef<kro::ui::UIScriptObject> m_fpsModule;
    bool m_hasRootScreen = false;
    bool m_isScriptLoading = false;
    bool m_isScriptLoaded = false;
};

} // namespace game::state
