#pragma once

#include "engine/tools/Singleton.h"

namespace kro::input {

/// Holds the place of named actions in the listener order, between the HTML view and the game states. The game
/// binds no actions, so it consumes nothing.
class InputActionManager final : public tools::Singleton<InputActionManager> {
public:
    InputActionManager();
    ~InputActionManager();
};

} // namespace kro::input
