#pragma once

#include "engine/tools/WeakRef.h"

#include <array>
#include <string>

namespace game {

/// The record in which scripts describe one terrain's transitions before they hand it to a map's "setTransitions".
struct TileTransitionBridge : kro::tools::Trackable {
    static constexpr std::size_t kSlotCount = 6;

    /// An empty name means no transition in that slot.
    std::array<std::string, kSlotCount> brushNames;
    bool blendIntoSockets = true;
};

} // namespace game
