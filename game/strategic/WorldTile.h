#pragma once

#include "game/map/MapTile.h"

namespace game::strategic {

/// A class of its own, so that scripts cannot hand it to the tactical map.
class WorldTile final : public MapTile {
public:
    explicit WorldTile(MapScene& map) : MapTile(map) { initScriptBridge(); }
};

} // namespace game::strategic
