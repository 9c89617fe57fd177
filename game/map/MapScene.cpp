#include "game/map/MapScene.h"

#include "engine/input/InputManager.h"
#include "engine/render/TextureResource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/layer/QuadTreeEntityLayer.h"
#include "engine/script/ScriptException.h"
#include "engine/sound/SoundManager.h"
#include "engine/tools/ScopeExit.h"
#include "game/map/TileTransitionBridge.h"

namespace game {

using namespace kro;

namespace {

// The terrain's pictures as the brush sheets draw them, in world units like the tile's box (MapScene::kTileWidth).
// A tile's image is wider than its box, so that neighbours overlap without a seam, and starts below it; the side, one
// image for each level of the column under a raised tile, is wider still.
constexpr float kTileImageWidth = 170;
constexpr float kGroundOffset = 10;
constexpr float kSideWidth = 180;
constexpr float kSideHeight = 100;
constexpr const char* kMaskName = "gfx/masks/hex_mask";

/// In world units: where the camera looks until a map is sized.
constexpr vec2f kStartPosition{2800, 2000};
/// As a factor of the natural size, which is zoom 1.
constexpr float kMaximumZoom = 8;
/// In world units above the map, where the camera hears placed sounds from.
constexpr float kListenerHeight = 1;

/// In tiles: the quad trees reach from the first tile to this one; what lies beyond is kept in their root.
constexpr vec2i kQuadTreeCorner{50, 25};
/// In levels of subdivision.
constexpr int kQuadTreeDepth = 5;

scene::Rect between(vec2f low, vec2f high)
{
    return {low.x, high.x, low.y, high.y};
}

[[noreturn]] void throwOffTheMap(std::int32_t x, std::int32_t y)
{
    script::throwError("there is no tile at (", x, ",", y, ")");
}

} // namespace

MapScene::MapScene(const Layout& layout)
    : m_scene(std::make_shared<scene::Scene>([this] { return createGuardedTile(); }))
    , m_camera(tools::makeIntrusive<scene::Camera>())
    , m_cameraMargin(layout.cameraMargin)
{
    buildScene(layout);
    scene::SceneManager::instance().addScene(m_scene);
    input::InputManager::instance().addPointerListener(
        this, [this](const input::Pointer::Event& event) { return onPointerEvent(event); });
}

MapScene::~MapScene()
{
    input::InputManager::instance().removeListener(this);
    scene::SceneManager::instance().removeScene(m_scene.get());
}

void MapScene::buildScene(const Layout& layout)
{
    m_scene->setVisible(false);

    m_camera->setPosition(kStartPosition);
    m_camera->setMaximumZoom(kMaximumZoom);
    m_camera->setLevelRange(0, layout.highestLevel);
    m_camera->setLevel(layout.highestLevel);

    const scene::layer::HexTileLayerParams params{.tileWidth = kTileWidth,
                                                  .tileHeight = kTileHeight,
                                                  .imageWidth = kTileImageWidth,
                                                  .imageHeight = layout.tileImageHeight,
                                                  .groundOffset = kGroundOffset,
                                                  .levelHeight = kLevelHeight,
                                                  .sideWidth = kSideWidth,
                                                  .sideHeight = kSideHeight,
                                                  .maskCount = layout.highestLevel};
    const auto terrain = tools::makeIntrusive<scene::layer::HexTileLayer>(params, kMaskName);
    auto& resources = resource::ResourceManager::instance();
    terrain->setTextures(resources.get<render::TextureResource>(layout.terrainTexture),
                         resources.get<render::TextureResource>(layout.transitionTexture));
    terrain->setFogShade(kFogSaturation);
    m_scene->addLayer(terrain, m_camera, "tiles");
    m_terrainLayer = terrain.get();
}

scene::layer::IEntityLayer& MapScene::addEntityLayer(std::string name)
{
    const auto layer = tools::makeIntrusive<scene::layer::QuadTreeEntityLayer>(
        between(tileToWorld({0, 0}), tileToWorld(kQuadTreeCorner)), kQuadTreeDepth);
    m_scene->addLayer(layer, m_camera, std::move(name));
    return *layer;
}

void MapScene::close()
{
    clearScene();
    // An "onFinish" may have built a new map. That goes too, and now no script can build another.
    revokeWeakRefs();
    clearScene();
}

void MapScene::resizeScene(std::int32_t width, std::int32_t height)
{
    requireSettledGrid();
    if (std::min(width, height) < 0 || std::max(width, height) > scene::Scene::kMaxGridSide ||
        width * height > kMaxTileCount)
        script::throwError("a map cannot have ", width, " x ", height, " tiles");

    onResizing({width, height});
    m_scene->resize(width, height);
    fitCamera();
    m_hoveredTile.reset();
}

void MapScene::clearScene()
{
    requireSettledGrid();
    onClearing();
    m_scene->clear();
}

std::unique_ptr<MapTile> MapScene::createGuardedTile()
{
    m_isCreatingTile = true;
    const tools::ScopeExit done([this] { m_isCreatingTile = false; });
    return createTile();
}

void MapScene::requireSettledGrid() const
{
    // Each new tile would run the same script again, without end.
    if (m_isCreatingTile)
        script::throwError("a tile's script cannot resize or clear the map that is making it");
}

void MapScene::fitCamera()
{
    const vec2i size = m_scene->getTiles().getSize();
    constexpr float kColumnWidth = kTileWidth * scene::hex::kColumnStep;

    // The former map's bounds must not hold the camera back, nor a move across that map go on.
    m_camera->setBoundsEnabled(false);
    m_camera->setFlipped(false);
    m_camera->setFlipExtent(vec2f(size) * vec2f(kColumnWidth, kTileHeight) +
                            vec2f(kTileWidth - kColumnWidth, kTileHeight / 2));
    m_camera->cancelMovement();
    m_camera->setPosition(tileToWorld({size.x / 2, (size.y - size.x / 2) / 2}));
    m_camera->resetZoom();
    m_camera->setBounds(between(tileToWorld(vec2i(-m_cameraMargin)), tileToWorld(getFarCorner() + m_cameraMargin)));
    m_camera->setBoundsEnabled(true);
}

void MapScene::update()
{
    const vec2f position = m_camera->getRoundedPosition();
    sound::SoundManager::instance().setListenerPosition(position.x, position.y, kListenerHeight);
}

void MapScene::setAmbientColor(std::string_view text)
{
    color ambient = m_scene->getAmbientColor();
    ambient.fromString(text);
    m_scene->setAmbientColor(ambient);
}

void MapScene::setTransitions(std::string_view terrainBrush, const TileTransitionBridge& transitions)
{
    const auto& brushes = scene::SceneManager::instance();
    scene::layer::TileTransitionSet set{.blendsIntoSockets = transitions.blendIntoSockets};
    std::ranges::transform(transitions.brushNames, set.brushes.begin(),
                           [&](const std::string& name) { return name.empty() ? nullptr : brushes.getBrush(name); });
    if (const scene::Brush* terrain = brushes.getBrush(terrainBrush))
        m_terrainLayer->setTransitions(terrain, set);
}

MapTile& MapScene::getTile(vec2i coords) const
{
    MapTile* tile = findTile(coords);
    if (!tile)
        throwOffTheMap(coords.x, coords.y);
    return *tile;
}

MapTile& MapScene::getTileSquare(std::int32_t column, std::int32_t row) const
{
    if (!isValidTileSquare(column, row))
        throwOffTheMap(column, row);
    return getTile({column, row - column / scene::hex::kGridStride});
}

bool MapScene::isValidTileSquare(std::int32_t column, std::int32_t row) const
{
    const vec2i size = m_scene->getTiles().getSize();
    return column >= 0 && column < size.x && row >= 0 && row < size.y;
}

vec2i MapScene::getFarCorner() const
{
    const vec2i size = m_scene->getTiles().getSize();
    return {size.x - 1, size.y - size.x / scene::hex::kGridStride - 1};
}

vec2i MapScene::worldToTile(vec2f point) const
{
    return getPolicy().pickTile(point, scene::layer::policy::Clamp::ToGrid);
}

vec2i MapScene::screenToTile(std::int32_t x, std::int32_t y) const
{
    return worldToTile(m_camera->screenToWorld({x, y}));
}

bool MapScene::onPointerEvent(const input::Pointer::Event& event)
{
    if (event.state == input::Pointer::State::Moved)
        m_hoveredTile = findTile(screenToTile(event.x, event.y));
    return false;
}

} // namespace game
