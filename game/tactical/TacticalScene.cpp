/*
 * Builds the layers of the tactical map, keeps an index of its entities by id, and draws single
 * entities for the user interface. The layers are there before the script functions are published,
 * since scripts may spawn into them at once. Entities enter and leave the index through
 * registerEntity and unregisterEntity, and it holds them weakly, so each lookup must expect null.
 * Resizing and clearing use the same index to end the entities whose tiles are about to go.
 */
#include "game/tactical/TacticalScene.h"

#include "engine/platform/IPlatform.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ScriptException.h"
#include "engine/tools/Log.h"
#include "engine/ui/UIDataSource.h"
#include "engine/ui/UIManager.h"
#include "game/map/SceneUIBridge.h"

#include <cassert>
#include <charconv>

namespace game::tactical {

using namespace kro;
using scene::layer::HexLayerFlag;
using scene::layer::SpecialBrush;

namespace {

constexpr const char* kLogTag = "TacticalScene";
constexpr const char* kImageHandler = "tacticalentity";

/// In front of the ground details, which have 0 unless their brush says otherwise.
constexpr std::int32_t kEntityDepth = -1;

constexpr std::pair<SpecialBrush, std::string_view> kSpecialBrushes[] = {
    {SpecialBrush::Inside, "tile_inside"},
    {SpecialBrush::Side, "socket_earth"},
    {SpecialBrush::ShadowNorthWest, "terrain_shadow_NW"},
    {SpecialBrush::ShadowNorth, "terrain_shadow_N"},
    {SpecialBrush::ShadowNorthEast, "terrain_shadow_NE"},
    {SpecialBrush::DropShadow, "terrain_dropshadow"},
    {SpecialBrush::ZoneOfControlHighlight, "zone_of_control_overlay"},
    {SpecialBrush::RangeHighlight, "zone_range_overlay"},
    {SpecialBrush::TargetHighlight, "zone_target_overlay"},
};

/// 0, which no entity has, when the text does not begin with one.
std::uint32_t parseEntityId(std::string_view text)
{
    // For blank text the search gives npos, which the minimum turns into the full length, so the
    // text becomes empty. Then from_chars leaves the id at 0, as it also does for "abc" or a
    // number too large for 32 bits. The text " 42x" gives 42.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    std::uint32_t id = 0;
    std::from_chars(text.data(), text.data() + text.size(), id);
    return id;
}

} // namespace

TacticalScene::TacticalScene()
    : MapScene({.terrainTexture = "gfx/terrain.png",
                .transitionTexture = "gfx/transitions.png",
                .tileImageHeight = 110,
                .highestLevel = 3,
                .cameraMargin = 2})
{
    dressTerrain();
    addOverlayLayer();
    attachActorLayer();
    m_effectsLayer = &addEntityLayer("effects");
    registerScriptAPI();
    // The handler keeps a plain pointer to this scene, so the destructor has to withdraw it under
    // the same name.
    if (auto* userInterface = ui::UIManager::find())
        userInterface->getDataSource().registerHandler(kImageHandler,
                                                       std::bind_front(&TacticalScene::renderEntityImage, this));
}

TacticalScene::~TacticalScene()
{
    // Comes first, while the members and the overrides of this class still exist for the callbacks
    // that closing may run.
    close();
    if (auto* userInterface = ui::UIManager::find())
        userInterface->getDataSource().unregisterHandler(kImageHandler);
}

void TacticalScene::dressTerrain()
{
    scene::layer::HexTileLayer& terrain = getTerrainLayer();
    terrain.setFlag(HexLayerFlag::FogShading);
    terrain.setFlag(HexLayerFlag::HideUndiscovered);
    // The video mode is read once, at construction.
    terrain.setFlag(HexLayerFlag::DepthOfField, IPlatform::instance().getVideoMode().depthOfField);
    for (const auto& [role, name] : kSpecialBrushes)
        terrain.setSpecialBrush(role, scene::SceneManager::instance().getBrush(name));
}

void TacticalScene::addOverlayLayer()
{
    const auto overlay = tools::makeIntrusive<scene::layer::HexOverlayTileLayer>(kTileWidth, kTileHeight, kLevelHeight);
    overlay->setStored(false);
    getScene().addLayer(overlay, &getCamera(), "overlay");
    // A plain pointer, which relies on the scene to hold the layer after the local reference ends.
    m_overlayLayer = overlay.get();
}

void TacticalScene::attachActorLayer()
{
    const auto actors = tools::makeIntrusive<scene::layer::TileEntityLayer>();
    getTerrainLayer().attachLayer(actors);
    m_actorLayer = actors.get();
}

std::unique_ptr<MapTile> TacticalScene::createTile()
{
    return std::make_unique<Tile>(*this);
}

void TacticalScene::update()
{
    MapScene::update();
    m_navigator.update();
    m_shaker.update();
    m_weather.update();
}

void TacticalScene::onResizing(vec2i size)
{
    killEntitiesOutside(size);
    // After the callbacks above, which may have changed the grid.
    const vec2i former = getScene().getTiles().getSize();
    // Tiles that lie in both the old and the new grid are kept. Going from 10 by 8 to 12 by 6
    // keeps 10 * 6 = 60 of the 72 tiles, so 12 new ones are prepared for.
    const std::int32_t keptTiles = std::min(size.x, former.x) * std::min(size.y, former.y);
    Tile::prepareForGrid(static_cast<std::size_t>(size.x * size.y - keptTiles));
}

void TacticalScene::onClearing()
{
    // The shaker and the navigator are cleared before the entities are killed. With the size (0,
    // 0) every tile counts as outside, so all entities that have a tile go.
    m_shaker.clear();
    m_navigator.clear();
    killEntitiesOutside({0, 0});
    m_weather.clear();
}

// The layers would drop them too, but here each "onFinish" still finds a whole map, and an entity that is in the air
// above a tile, in the effects layer, goes with that tile.
void TacticalScene::killEntitiesOutside(vec2i size)
{
    // A copy, so that what the callbacks spawn cannot keep the loop going.
    for (const auto& [id, reference] : std::map(m_entities)) {
        // Null when the callback of an earlier kill has already ended this entity. An entity
        // without a tile is left alone.
        Entity* entity = reference.get();
        const Tile* tile = entity ? entity->getTile() : nullptr;
        if (tile && (tile->getSquareCoords().x >= size.x || tile->getSquareCoords().y >= size.y))
            entity->kill();
    }
}

std::vector<tools::WeakRef<Tile>> TacticalScene::collectTilesInRange(const Tile& centre, std::int32_t range) const
{
    using scene::layer::policy::TileVerdict;
    // Distance alone decides, so neither heights nor occupants block the spread. With a range of
    // 2, a tile two steps from the centre is taken and one three steps away is not.
    const auto isTileInRange = [range](vec2i start, vec2i candidate) {
        return scene::hex::distance(start, candidate) <= range ? TileVerdict::Take : TileVerdict::Stop;
    };
    std::vector<scene::ITile*> found;
    getPolicy().floodFill(scene::layer::policy::Spread::Cones, centre.getCoords(), found, isTileInRange);

    std::vector<tools::WeakRef<Tile>> tiles;
    tiles.reserve(found.size());
    // Weak references let a caller keep the list while the grid changes; tiles that are gone then
    // read as null.
    for (scene::ITile* tile : found)
        tiles.emplace_back(static_cast<Tile*>(tile));
    return tiles;
}

EntityPtr TacticalScene::spawnEntity(std::string_view script, vec2i coords)
{
    // Throws outside the grid, before any entity exists. An occupied tile merely causes a warning,
    // and the spawn goes on.
    Tile& tile = getTile(coords);
    if (!tile.isEmpty())
        tools::logWarning(kLogTag, "Spawned Entity at (", coords.x, ",", coords.y,
                          ") although the tile is already occupied.");

    EntityPtr entity = tools::makeIntrusive<Entity>();
    // The tile and the depth are set before the layer receives the entity.
    entity->setTilePointer(&tile);
    entity->setDepth(kEntityDepth);
    // When the layer refuses, the throw comes before the script is set, so no script starts for an
    // entity that is not on the map.
    if (!m_actorLayer->add(entity))
        script::throwError("the tile is being removed");
    // Last, because the script runs here and may end the entity. The local pointer keeps the
    // object valid for the return even then.
    entity->setScript(script);
    return entity;
}

EntityPtr TacticalScene::spawnEntityOnHoveredTile(std::string_view script)
{
    const MapTile* tile = getHoveredTile();
    if (!tile)
        script::throwError("no tile is under the pointer");
    const vec2i coords = tile->getCoords();
    tools::logDebug(kLogTag, "Spawned Entity type \"", script, "\" at (", coords.x, ",", coords.y, ").");
    return spawnEntity(script, coords);
}

Entity* TacticalScene::getEntityByID(std::uint32_t id) const
{
    const auto found = m_entities.find(id);
    // Null for an unknown id and also for one whose entity is gone, since the stored reference is
    // weak.
    return found == m_entities.end() ? nullptr : found->second.get();
}

void TacticalScene::registerEntity(Entity& entity)
{
    // The insertion stands outside the assert, because builds with NDEBUG drop the assert's whole
    // expression. An id that is already taken keeps its former entry.
    [[maybe_unused]] const bool isNew = m_entities.emplace(entity.getId(), &entity).second;
    assert(isNew);
}

void TacticalScene::unregisterEntity(const Entity& entity)
{
    if (const auto found = m_entities.find(entity.getId()); found != m_entities.end() && found->second.get() == &entity)
        m_entities.erase(found);
}

void TacticalScene::clearVisibility()
{
    forEachTile([](Tile& tile) { tile.clearVisibility(); });
}

void TacticalScene::fillVisibility(std::int32_t faction, bool isVisible)
{
    // Taking sight away leaves the discovered flag of occupants as it is.
    if (!isVisible) {
        forEachTile([faction](Tile& tile) { tile.removeVisibilityForFaction(faction); });
        return;
    }
    forEachTile([faction](Tile& tile) {
        tile.addVisibilityForFaction(faction);
        // Sight for the player's faction also discovers whoever stands on the tile; that of other
        // factions does not.
        if (faction == kPlayerFaction && !tile.isEmpty())
            tile.getOccupant()->setDiscovered(true);
    });
}

void TacticalScene::calculateTacticalValuesForTerrain()
{
    forEachTile([](Tile& tile) { tile.calculateTacticalValues(); });
}

bool TacticalScene::renderEntityImage(const std::vector<std::string>& arguments, tools::ByteBuffer& buffer,
                                      std::uint32_t& size) const
{
    // Pages vary the first argument to get past their image cache.
    constexpr std::size_t kIdArgument = 1;
    // Too few arguments and an unreadable id both end as null, and so in false.
    Entity* entity = arguments.size() > kIdArgument ? getEntityByID(parseEntityId(arguments[kIdArgument])) : nullptr;
    if (!entity)
        return false;

    // Holds just the sprites that this call hides, so that those hidden beforehand stay hidden
    // afterwards. A sprite named twice is recorded once, as it is no longer visible the second
    // time.
    std::vector<scene::Sprite*> hidden;
    // An entity was found, so there are at least two arguments and the span may start at the
    // third. The arguments "x", "42", "hat" draw entity 42 without its sprite "hat".
    for (const std::string& id : std::span(arguments).subspan(kIdArgument + 1)) {
        const EntitySpriteEntry* entry = entity->findEntry(id);
        if (entry && entry->sprite->isVisible()) {
            entry->sprite->setVisible(false);
            hidden.push_back(entry->sprite.get());
        }
    }
    size = static_cast<std::uint32_t>(SceneUIBridge::instance().renderEntity(*entity, buffer));
    // These are the sprites of the live entity on the map, so they must be shown again whether or
    // not a picture came out.
    for (scene::Sprite* sprite : hidden)
        sprite->setVisible(true);
    return size != 0;
}

} // namespace game::tactical
