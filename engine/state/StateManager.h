#pragma once

#include "engine/state/IState.h"
#include "engine/tools/Singleton.h"

namespace kro::state {

/// Holds the root of the state tree and passes input to it. Needs the input manager for as long as it lives.
class StateManager final : public tools::Singleton<StateManager> {
public:
    StateManager();
    ~StateManager();

    /// Hides and finishes the old root, then updates the new one once, which initialises it.
    StatePointer setRoot(StatePointer root);
    [[nodiscard]] const StatePointer& getRoot() const { return m_root; }

    void render();

private:
    bool onKeyEvent(const input::Key::Event& event);
    bool onPointerEvent(const input::Pointer::Event& event);

    StatePointer m_root;
};

} // namespace kro::state
