#pragma once

#include "engine/state/IState.h"

namespace game {

/// The root's first child, and so the last to be offered input. It lights the tactical tile under the pointer, and
/// gives the mouse wheel and a few keys their default meaning. Once it has no siblings it finishes, which ends the
/// game.
class SceneTest final : public kro::state::IState {
public:
    SceneTest() : IState("scenetest") {}

private:
    void onInit() override { show(); }
    void onUpdate() override;
    bool onKeyInput(const kro::input::Key::Event& event) override;
    bool onMouseInput(const kro::input::Pointer::Event& event) override;
};

} // namespace game
