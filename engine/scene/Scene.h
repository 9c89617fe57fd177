#pragma once

// A scene is a grid of tiles and a stack of layers, each seen through a camera. The rules of this module:
//
// - Entities run scripts while they are drawn, walked over and destroyed, and a script may do anything: kill or move
//   entities, clear or resize the scene, change the camera. Every walk here survives that.
// - So a pointer to a tile or to a cell of a grid is good only until the next script call. Keep a WeakRef or the
//   coordinates instead.
// - Layers, cameras and the entities given to a layer are owned through TIntrusiveSmartPointer, never by value.
// - Main thread only.

#include "engine/scene/Camera.h"
#include "engine/scene/ITile.h"
#include "engine/scene/controller/IController.h"
#include "engine/scene/layer/ILayer.h"
#include "engine/scene/layer/TileGrid.h"
#include "engine/tools/Color.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kro::scene {

struct LayerEntry {
    layer::LayerPtr layer;
    CameraPtr camera;
    std::string name;
};

class Scene : public tools::Trackable {
public:
    using Tiles = layer::TileGrid<std::unique_ptr<ITile>>;
    using TileFactory = std::function<std::unique_ptr<ITile>()>;

    static constexpr std::int32_t kMaxGridSide = 4096;
    static constexpr std::int32_t kMaxTileCount = 1024 * 1024;

    explicit Scene(TileFactory createTile);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    /// Runs the enabled controllers of an active scene, then moves its cameras.
    void update(float seconds);
    /// Draws the visible layers of an active, visible scene. Called from inside itself, it does nothing.
    void render();

    /// Layers are drawn in the order in which they were added.
    void addLayer(const layer::LayerPtr& layer, const CameraPtr& camera, std::string name);
    [[nodiscard]] const std::vector<LayerEntry>& getLayers() const { return m_layers; }

    /// Takes the controller from any other scene. One that is added while the controllers run starts in the next frame.
    void addController(controller::ControllerPtr controller);

    /// Keeps the tiles that remain. Entities on tiles that are cut away leave their layer while those tiles still
    /// exist. Throws for a size that is negative or beyond the limits, and then changes nothing.
    void resize(std::int32_t width, std::int32_t height);
    void setGridStride(std::int32_t stride);
    /// Empties every layer, then the grid.
    void clear();

    /// Every cell holds a tile.
    [[nodiscard]] const Tiles& getTiles() const { return m_tiles; }

    /// Null outside the grid.
    [[nodiscard]] ITile* getTile(vec2i coords) const
    {
        const auto* cell = m_tiles.find(coords);
        return cell ? cell->get() : nullptr;
    }

    /// Changes whenever the grid is resized, cleared or laid out anew: a walk that sees it change must stop.
    [[nodiscard]] std::uint32_t getGridRevision() const { return m_gridRevision; }

    [[nodiscard]] bool isVisible() const { return m_isVisible; }
    void setVisible(bool isVisible) { m_isVisible = isVisible; }

    [[nodiscard]] bool isActive() const { return m_isActive; }
    void setActive(bool isActive) { m_isActive = isActive; }

    /// Tints the terrain and whatever stands on it.
    [[nodiscard]] color getAmbientColor() const { return m_ambientColor; }
    void setAmbientColor(color ambient) { m_ambientColor = ambient; }

    [[nodiscard]] render::RenderQueue& getRenderQueue() { return *m_queue; }

private:
    void runControllers(float seconds);
    /// The size is within the limits.
    void replaceGrid(vec2i size);
    [[nodiscard]] Tiles createMissingTiles(vec2i size);
    void publishGrid();
    void renderLayer(layer::ILayer& layer, Camera& camera);

    TileFactory m_createTile;
    Tiles m_tiles;
    std::vector<LayerEntry> m_layers;
    std::unique_ptr<render::RenderQueue> m_queue;
    std::vector<controller::ControllerPtr> m_controllers;
    std::uint32_t m_gridRevision = 0;
    color m_ambientColor;
    bool m_isVisible = true;
    bool m_isActive = true;
    bool m_isUpdating = false;
    bool m_isRendering = false;
};

} // namespace kro::scene
