#include "engine/scene/Scene.h"

#include "engine/render/RenderManager.h"
#include "engine/render/RenderQueue.h"
#include "engine/tools/Exception.h"
#include "engine/tools/ScopeExit.h"
#include "engine/tools/String.h"

namespace kro::scene {

// Loops whose layers may run scripts go by index, because the list may grow under them. It never shrinks.

Scene::Scene(TileFactory createTile)
    : m_createTile(std::move(createTile))
    , m_queue(std::make_unique<render::RenderQueue>())
{
}

Scene::~Scene()
{
    m_controllers.clear();
    clear();
    for (const LayerEntry& entry : m_layers)
        entry.layer->setScene(nullptr);
}

void Scene::update(float seconds)
{
    if (!m_isActive)
        return;
    runControllers(seconds);
    for (const LayerEntry& entry : m_layers)
        entry.camera->update(seconds);
}

void Scene::runControllers(float seconds)
{
    if (std::exchange(m_isUpdating, true))
        return;
    const tools::ScopeExit finish([this] { m_isUpdating = false; });

    // Those that join meanwhile stand behind the ones that are still to run.
    std::size_t next = 0;
    for (std::size_t remaining = m_controllers.size(); remaining > 0; --remaining) {
        const controller::ControllerPtr controller = m_controllers[next];
        if (controller->getOwner() == this) {
            ++next;
            if (controller->isEnabled())
                controller->update(seconds);
            continue;
        }
        std::erase(m_controllers, controller);
        if (controller->getOwner())
            continue;
        controller->setEnabled(false);
        if (Scene* pending = controller->m_pendingScene.get())
            pending->addController(controller);
    }
}

void Scene::addController(controller::ControllerPtr controller)
{
    controller->m_owner = this;
    controller->m_pendingScene.reset();
    if (std::find(m_controllers.begin(), m_controllers.end(), controller) == m_controllers.end())
        m_controllers.push_back(std::move(controller));
}

void Scene::render()
{
    if (!m_isVisible || !m_isActive || m_isRendering)
        return;
    m_isRendering = true;
    const tools::ScopeExit finish([this] { m_isRendering = false; });

    for (std::size_t i = 0; i < m_layers.size(); ++i) { // NOLINT(modernize-loop-convert): layers may join meanwhile
        if (m_layers[i].layer->isVisible())
            renderLayer(*m_layers[i].layer, *m_layers[i].camera);
    }
}

void Scene::renderLayer(layer::ILayer& layer, Camera& camera)
{
    const tools::ScopeExit emptyQueue([this] { m_queue->clear(); });
    m_queue->setCamera(&camera);
    layer.render(*m_queue, camera.getViewRect());
    if (!m_queue->isEmpty())
        render::RenderManager::instance().renderQueue(*m_queue);
}

void Scene::addLayer(const layer::LayerPtr& layer, const CameraPtr& camera, std::string name)
{
    assert(layer && camera);
    m_layers.push_back({layer, camera, std::move(name)});
    layer->setScene(this);
    layer->onAttached();
    layer->setCamera(camera.get());
}

void Scene::resize(std::int32_t width, std::int32_t height)
{
    if (width < 0 || height < 0 || width > kMaxGridSide || height > kMaxGridSide || width * height > kMaxTileCount)
        throw tools::Exception("Scene", tools::concat("A scene cannot be ", width, " by ", height, " tiles."));
    replaceGrid({width, height});
}

void Scene::replaceGrid(vec2i size)
{
    Tiles tiles = createMissingTiles(size);
    tiles.takeCellsFrom(m_tiles);
    // The tiles that are cut away live to the end of this call: entities that leave with them may still look at them.
    std::swap(tiles, m_tiles);
    publishGrid();
}

Scene::Tiles Scene::createMissingTiles(vec2i size)
{
    Tiles tiles(size, 0);
    // A new tile may run a script that resizes this scene, after which other tiles are missing.
    for (bool isComplete = false; !isComplete;) {
        const std::uint32_t revision = m_gridRevision;
        for (std::size_t i = 0; i < tiles.getCellCount(); ++i) {
            const vec2i place = tiles.toCoords(i);
            if (!tiles[i] && (place.x >= m_tiles.getSize().x || place.y >= m_tiles.getSize().y))
                tiles[i] = m_createTile();
        }
        isComplete = revision == m_gridRevision;
    }
    tiles.setLayout(m_tiles.getStride());
    return tiles;
}

void Scene::setGridStride(std::int32_t stride)
{
    m_tiles.setLayout(stride);
    publishGrid();
}

void Scene::clear()
{
    for (std::size_t i = 0; i < m_layers.size(); ++i) // NOLINT(modernize-loop-convert): layers may join meanwhile
        m_layers[i].layer->clear();
    replaceGrid({0, 0});
}

void Scene::publishGrid()
{
    ++m_gridRevision;
    m_tiles.assignCoordinates();
    for (std::size_t i = 0; i < m_layers.size(); ++i) // NOLINT(modernize-loop-convert): layers may join meanwhile
        m_layers[i].layer->resize(m_tiles.getSize(), m_tiles.getStride());
}

} // namespace kro::scene
