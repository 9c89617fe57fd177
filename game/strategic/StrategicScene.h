#pragma once

// The world map: flat, without fog, and with entities that stand freely. MapScene.h has the rules of both maps.

#include "engine/tools/Singleton.h"
#include "game/map/MapScene.h"
#include "game/strategic/StrategicCameraBridge.h"
#include "game/strategic/StrategicEntity.h"

namespace game::strategic {

/// Publishes itself as "Strategic". The script value types must be registered first.
class StrategicScene final : public MapScene, public kro::tools::Singleton<StrategicScene> {
public:
    using EntityPtr = kro::tools::TIntrusiveSmartPointer<StrategicEntity>;

    StrategicScene();
    ~StrategicScene() override;

    /// The entity starts at the origin. It is there, though invisible to scripts, even when its script does not load.
    EntityPtr spawnEntity(std::string_view script);
    /// The same, after a debug line that names the hovered tile.
    EntityPtr logAndSpawnEntity(std::string_view script);

    [[nodiscard]] StrategicCameraBridge& getCameraBridge() { return m_cameraBridge; }

private:
    void registerScriptAPI();
    [[nodiscard]] std::unique_ptr<MapTile> createTile() override;
    void onClearing() override;

    kro::scene::layer::IEntityLayer& m_entityLayer;
    StrategicCameraBridge m_cameraBridge{getCamera()};
};

} // namespace game::strategic
