#pragma once

// The tactical map: tiles on several height levels, the entities that stand on them, and what each faction sees.
// The rules atop game/map/MapScene.h hold here too. Every class of this module reaches the map as a singleton.

#include "engine/scene/layer/HexOverlayTileLayer.h"
#include "engine/tools/ByteBuffer.h"
#include "engine/tools/Singleton.h"
#include "game/map/MapScene.h"
#include "game/tactical/camera/TacticalCameraBridge.h"
#include "game/tactical/entity/Entity.h"
#include "game/tactical/entity/Shaker.h"
#include "game/tactical/highlight/Highlighter.h"
#include "game/tactical/navigation/Navigator.h"
#include "game/tactical/tile/Tile.h"
#include "game/tactical/weather/Weather.h"

#include <map>

namespace game::tactical {

/// Publishes the table "Tactical". Where there is a user interface, it serves that the "tacticalentity" images, for
/// which it needs the SceneUIBridge.
class TacticalScene final : public MapScene, public kro::tools::Singleton<TacticalScene> {
public:
    TacticalScene();
    ~TacticalScene() override;

    /// Coloured hexagons over the terrain, which show for one frame.
    [[nodiscard]] kro::scene::layer::HexOverlayTileLayer& getOverlayLayer() const { return *m_overlayLayer; }
    /// What stands or lies on a tile, drawn between the rows of the terrain.
    [[nodiscard]] kro::scene::layer::TileEntityLayer& getActorLayer() const { return *m_actorLayer; }
    /// What floats above all tiles.
    [[nodiscard]] kro::scene::layer::IEntityLayer& getEffectsLayer() const { return *m_effectsLayer; }
    [[nodiscard]] TacticalCameraBridge& getCameraBridge() { return m_cameraBridge; }
    [[nodiscard]] Navigator& getNavigator() { return m_navigator; }
    [[nodiscard]] Highlighter& getHighlighter() { return m_highlighter; }
    [[nodiscard]] Shaker& getShaker() { return m_shaker; }
    [[nodiscard]] Weather& getWeather() { return m_weather; }

    /// Also advances what the map animates by itself. May run scripts.
    void update() override;

    /// Null outside the grid.
    [[nodiscard]] Tile* findTile(kro::vec2i coords) const { return static_cast<Tile*>(MapScene::findTile(coords)); }
    /// Throws outside the grid.
    [[nodiscard]] Tile& getTile(kro::vec2i coords) const { return static_cast<Tile&>(MapScene::getTile(coords)); }
    /// Without the centre itself.
    [[nodiscard]] std::vector<kro::tools::WeakRef<Tile>> collectTilesInRange(const Tile& centre,
                                                                             std::int32_t range) const;

    /// Column by column. The walk ends when the action changes the grid.
    template <class Action>
    void forEachTile(Action action) const
    {
        const kro::scene::Scene& scene = getScene();
        const std::uint32_t revision = scene.getGridRevision();
        for (std::size_t i = 0; scene.getGridRevision() == revision && i < scene.getTiles().getCellCount(); ++i)
            action(static_cast<Tile&>(*scene.getTiles()[i]));
    }

    /// The entity's script has run when these return, and may have ended it already.
    EntityPtr spawnEntity(std::string_view script, kro::vec2i coords);
    EntityPtr spawnEntityOnHoveredTile(std::string_view script);
    /// Null when there is none.
    [[nodiscard]] Entity* getEntityByID(std::uint32_t id) const;
    /// An entity is in the entity map from its construction to its end; only Entity calls these two.
    /// Requires that no live entity has the entity's id yet.
    void registerEntity(Entity& entity);
    /// Forgets the entity under its id. Reading a stored record can change an id: an entity that is not registered
    /// under its id now leaves the map as it is, so that it never takes another entity's place with it.
    void unregisterEntity(const Entity& entity);

    /// Fogs every tile and takes it from every faction's sight. What is discovered stays so.
    void clearVisibility();
    void fillVisibility(std::int32_t faction, bool isVisible);
    /// From the levels, terrain and occupants of this moment; nothing keeps the values up to date.
    void calculateTacticalValuesForTerrain();

    /// The number of the latest field of view, which marks the tiles it sees with it.
    [[nodiscard]] std::uint32_t getSightStamp() const { return m_sightStamp; }
    /// Starts a field of view: the tiles that the last one marked are no longer visible for an entity.
    void beginFieldOfView() { ++m_sightStamp; }

    /// The arguments are anything, an entity's id, and the sprites to leave out. False when there is no picture.
    bool renderEntityImage(const std::vector<std::string>& arguments, kro::tools::ByteBuffer& buffer,
                           std::uint32_t& size) const;

private:
    void dressTerrain();
    void addOverlayLayer();
    void attachActorLayer();
    void registerScriptAPI();

    [[nodiscard]] std::unique_ptr<MapTile> createTile() override;
    void onResizing(kro::vec2i size) override;
    void onClearing() override;
    void killEntitiesOutside(kro::vec2i size);

    kro::scene::layer::HexOverlayTileLayer* m_overlayLayer = nullptr;
    kro::scene::layer::TileEntityLayer* m_actorLayer = nullptr;
    kro::scene::layer::IEntityLayer* m_effectsLayer = nullptr;
    std::map<std::uint32_t, kro::tools::WeakRef<Entity>> m_entities;
    std::uint32_t m_sightStamp = 0;
    TacticalCameraBridge m_cameraBridge{getCamera()};
    Navigator m_navigator;
    Highlighter m_highlighter;
    Shaker m_shaker;
    Weather m_weather;
};

} // namespace game::tactical
