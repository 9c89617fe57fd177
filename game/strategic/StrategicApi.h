#pragma once

namespace game::strategic {

/// The script class "StrategicTile". Its instances refer to a WorldTile, which bindings take and return as it is.
struct StrategicTileBridge {
    static void registerScriptAPI();
};

} // namespace game::strategic
