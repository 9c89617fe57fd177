#pragma once

namespace game::tactical {

/// The script class "TacticalTile". Its instances refer to a Tile, which bindings take and return as it is.
struct TacticalTileBridge {
    static void registerScriptAPI();
};

} // namespace game::tactical
