#pragma once

// The player's choices. Each record exists once for the whole run, and scripts change it in place.

#include "engine/tools/WeakRef.h"

namespace game::settings {

struct ControlSettings : kro::tools::Trackable {
    bool useHardwareCursor = true;
    bool useDragStyleScrolling = true;
};

struct GameplaySettings : kro::tools::Trackable {
    bool alwaysFocusCamera = false;
    bool showFloatingDamageNumbers = false;
    bool showOverlayStats = false;
    bool showOrientationOverlays = true;
};

/// Never saved.
struct TempGameplaySettings : kro::tools::Trackable {
    bool showOverlayStats = false;
};

inline ControlSettings control;
inline GameplaySettings gameplay;
inline TempGameplaySettings tempGameplay;

} // namespace game::settings
