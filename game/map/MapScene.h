#pragma once

// What the tactical map and the world map have in common. The rules of both:
//
// - Nothing advances by itself: scripts size the map, paint it, show it and call its `update`.
// - Any script callback may kill entities and clear or resize the map. Across one, keep a WeakRef to a tile or an
//   entity, or its coordinates, never a pointer.
// - A request that makes no sense, such as for a tile outside the grid, throws and changes nothing; a script sees
//   that as a script error.
// - MapApi.h has the script functions that both maps publish. Main thread only.

#include "engine/scene/Scene.h"
#include "engine/scene/layer/HexTileLayer.h"
#include "engine/tools/OwnedPointer.h"
#include "game/map/MapTile.h"

#include <string_view>

namespace kro::input::Pointer {
struct Event;
}

namespace game {

struct TileTransitionBridge;

/// Needs the input, resource, sound, scene and script managers, and goes before them.
class MapScene : public kro::tools::Trackable {
public:
    /// Every tile has a script instance, so a map is limited by memory long before the engine's grid is.
    static constexpr std::int32_t kMaxTileCount = 512 * 512;
    // A tile's box and the raise of one height level, in world units.
    static constexpr float kTileWidth = 160;
    static constexpr float kTileHeight = 80;
    static constexpr float kLevelHeight = 40;
    /// The saturation of terrain and sprites on tiles that the player does not see, as a factor of their own.
    static constexpr float kFogSaturation = 0.33F;

    MapScene(const MapScene&) = delete;
    MapScene& operator=(const MapScene&) = delete;

    [[nodiscard]] kro::scene::Scene& getScene() const { return *m_scene; }
    [[nodiscard]] kro::scene::Camera& getCamera() const { return *m_camera; }
    [[nodiscard]] kro::scene::layer::HexTileLayer& getTerrainLayer() const { return *m_terrainLayer; }
    [[nodiscard]] kro::scene::layer::policy::HexCoordPolicy& getPolicy() const { return m_terrainLayer->getPolicy(); }

    /// Keeps the tiles that remain, and centres the camera on the new map.
    void resizeScene(std::int32_t width, std::int32_t height);
    void clearScene();
    /// Has sounds heard from where the camera is.
    virtual void update();

    [[nodiscard]] bool isVisible() const { return m_scene->isVisible(); }
    void setVisible(bool isVisible) { m_scene->setVisible(isVisible); }
    void setAmbientColor(std::string_view text);
    void setTransitions(std::string_view terrainBrush, const TileTransitionBridge& transitions);

    /// Null outside the grid.
    [[nodiscard]] MapTile* findTile(kro::vec2i coords) const { return static_cast<MapTile*>(m_scene->getTile(coords)); }
    /// Both throw outside the grid. In square coordinates every column starts at row 0.
    [[nodiscard]] MapTile& getTile(kro::vec2i coords) const;
    [[nodiscard]] MapTile& getTileSquare(std::int32_t column, std::int32_t row) const;
    [[nodiscard]] bool isValidTile(std::int32_t x, std::int32_t y) const { return findTile({x, y}) != nullptr; }
    [[nodiscard]] bool isValidTileSquare(std::int32_t column, std::int32_t row) const;
    /// The coordinates of the corner opposite (0, 0).
    [[nodiscard]] kro::vec2i getFarCorner() const;
    /// The tile that the pointer moved over last; null when it has not moved since the grid changed.
    [[nodiscard]] MapTile* getHoveredTile() const { return m_hoveredTile.get(); }

    /// Beside the map, both give the nearest tile on its edge.
    [[nodiscard]] kro::vec2i worldToTile(kro::vec2f point) const;
    [[nodiscard]] kro::vec2i screenToTile(std::int32_t x, std::int32_t y) const;
    [[nodiscard]] kro::vec2f tileToWorld(kro::vec2i coords) const { return getPolicy().coordsToWorld(coords); }

protected:
    /// What tells one map's terrain from the other's.
    struct Layout {
        std::string_view terrainTexture;
        std::string_view transitionTexture;
        /// In world units; the image's width is the same on both maps.
        float tileImageHeight = 0;
        std::int32_t highestLevel = 0;
        /// How many tiles the view may reach beyond the map's edge.
        std::int32_t cameraMargin = 0;
    };

    /// Builds a hidden, empty scene whose only layer is the terrain.
    explicit MapScene(const Layout& layout);
    virtual ~MapScene();

    /// The first step of a derived destructor: empties the map for good, while the scripts that this runs still find
    /// all of it.
    void close();
    /// Adds a layer for free-standing entities above those that are there.
    kro::scene::layer::IEntityLayer& addEntityLayer(std::string name);

    [[nodiscard]] virtual std::unique_ptr<MapTile> createTile() = 0;
    // Both are called while the map is still whole, and may run scripts.
    virtual void onResizing(kro::vec2i /*size*/) {}
    virtual void onClearing() {}

private:
    void buildScene(const Layout& layout);
    [[nodiscard]] std::unique_ptr<MapTile> createGuardedTile();
    void requireSettledGrid() const;
    void fitCamera();
    bool onPointerEvent(const kro::input::Pointer::Event& event);

    kro::tools::TOwnedPointer<kro::scene::Scene> m_scene;
    kro::scene::CameraPtr m_camera;
    kro::scene::layer::HexTileLayer* m_terrainLayer = nullptr;
    std::int32_t m_cameraMargin;
    kro::tools::WeakRef<MapTile> m_hoveredTile;
    bool m_isCreatingTile = false;
};

} // namespace game
