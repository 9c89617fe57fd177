/*
 * Ties a scripted entity to its tile, the scene's register and its script's callbacks. The tile
 * link is the shared state: world position, level, fog and occlusion are all read through it, and
 * onFinished gives it up together with the registration. What a faction sees is written into the
 * tiles, not kept here. Drawing asks the script first, then the fog, and only then sets up and
 * draws the sprites.
 */
#include "game/tactical/entity/Entity.h"

#include "game/settings/Records.h"
#include "game/tactical/TacticalScene.h"
#include "game/tactical/entity/EntityOverlay.h"
#include "game/tactical/entity/Occlusion.h"
#include "game/tactical/tile/Sight.h"

namespace game::tactical {

using namespace kro;
using scene::entity::EntityFlag;

namespace {

constexpr vec2f kHalfBox{100, 100};
constexpr std::int32_t kOccludingAlpha = 92;
/// Ground this much higher covers whoever stands behind it.
constexpr std::int64_t kCoveringLevels = 2;

} // namespace

Entity::Entity() : ScriptedEntity(kDefaultFlags, {.logTag = "Entity", .storesHighlights = true})
{
    TacticalScene::instance().registerEntity(*this);
}

// Tile and registration are given up once: here for an entity that was not revoked, otherwise when
// it ended.
Entity::~Entity()
{
    // One that never got into a layer has not ended yet.
    if (!isRevoked())
        onFinished();
}

void Entity::onFinished()
{
    // Must come before the reset, because vacateTile finds the tile through m_tile.
    vacateTile();
    m_tile.reset();
    m_overlay.reset();
    TacticalScene::instance().unregisterEntity(*this);
}

scene::Rect Entity::getBoundingBox() const
{
    // It does not follow the entity, so a quad tree keeps one that is in the air at its root and never culls it.
    return scene::Rect::around({0, 0}, kHalfBox);
}

// With its tile at (300, 200), a position of (0, 10) means (300, 210). Without a tile, or with
// AbsolutePosition, the position already is the world position.
vec2f Entity::getWorldPosition() const
{
    const Tile* tile = getTile();
    return tile && !hasFlag(EntityFlag::AbsolutePosition) ? tile->getPos() + getPosition() : getPosition();
}

// Leaves m_tile as it is, so each caller resets or replaces it right afterwards.
void Entity::vacateTile()
{
    if (Tile* tile = getTile())
        tile->leave(*this);
}

void Entity::setTilePointer(Tile* tile)
{
    // A revoked entity has already given up its tile in onFinished; entering another would leave a
    // tile that nothing frees.
    if (tile == getTile() || isRevoked())
        return;

    // The old tile is left while m_tile still points to it. The new pointer and level are set
    // before enter, so the tile receives an entity that already knows where it stands. Null only
    // takes the entity off its tile and sets level 0.
    vacateTile();
    m_tile = tile;
    setLevel(tile ? tile->getLevel() : 0);
    if (!tile)
        return;
    tile->enter(*this);
    updateLayerPlacement();
}

void Entity::placeOnTile(vec2i coords)
{
    setTilePointer(&TacticalScene::instance().getTile(coords));
}

void Entity::lookUpCallbacks(const script::Table& table)
{
    ScriptedEntity::lookUpCallbacks(table);
    // isActor tests onMovementStart, so its answer depends on this lookup having run.
    m_callbacks = {.onAfterInit = table.getFunction("onAfterInit"),
                   .onMovementStart = table.getFunction("onMovementStart"),
                   .onMovementStep = table.getFunction("onMovementStep"),
                   .onMovementFinish = table.getFunction("onMovementFinish"),
                   .onMovementInZoneOfControl = table.getFunction("onMovementInZoneOfControl"),
                   .onAttackOfOpportunity = table.getFunction("onAttackOfOpportunity"),
                   .onDiscovered = table.getFunction("onDiscovered"),
                   .onActorSighted = table.getFunction("onActorSighted")};
}

void Entity::onAfterInit()
{
    m_callbacks.onAfterInit();
}

void Entity::onDiscovered()
{
    m_callbacks.onDiscovered();
}

void Entity::callOnMovementStart(const Tile& tile) const
{
    m_callbacks.onMovementStart(tile);
}

bool Entity::callOnMovementStep(const Tile& next, std::int32_t levelDifference) const
{
    return m_callbacks.onMovementStep(next, levelDifference).isTrue();
}

void Entity::callOnMovementFinish(const Tile& tile) const
{
    m_callbacks.onMovementFinish(tile);
}

bool Entity::callOnMovementInZoneOfControl(const Entity& mover, bool isEntering) const
{
    return m_callbacks.onMovementInZoneOfControl(mover, isEntering).isTrue();
}

bool Entity::callOnAttackOfOpportunity(const Entity& mover, bool isAtDestination) const
{
    return m_callbacks.onAttackOfOpportunity(mover, isAtDestination).isTrue();
}

// Walks outwards from the origin and adds each tile in sight to the faction's view. It only adds:
// sight gained earlier stays. The origin counts as seen whatever the range.
void Entity::updateVisibility(Tile& origin, std::int32_t range, std::int32_t faction)
{
    using scene::layer::policy::TileVerdict;
    TacticalScene& map = TacticalScene::instance();
    map.beginFieldOfView();
    origin.markVisibleForEntity();
    origin.addVisibilityForFaction(faction);

    const Sight sight(origin, range);
    const auto look = [&](vec2i start, vec2i coords) {
        const std::int32_t distance = scene::hex::distance(start, coords);
        // Stops before the visit, so a tile beyond the horizon is not even discovered.
        if (sight.isBeyondHorizon(distance))
            return TileVerdict::Stop;
        visitTileForVisibility(*map.findTile(coords), distance, faction);
        // The visit may run a script that changes the map, so the tile is looked up again instead
        // of being kept across the call. If it is gone, the walk stops in this direction.
        const Tile* survivor = map.findTile(coords);
        return survivor ? sight.judge(*survivor, distance) : TileVerdict::Stop;
    };
    map.getPolicy().walkDirections(scene::layer::policy::Spread::Cones, origin.getCoords(), look);
}

void Entity::visitTileForVisibility(Tile& tile, std::int32_t distance, std::int32_t faction)
{
    const bool isPlayer = faction == kPlayerFaction;
    if (isPlayer)
        tile.setDiscovered(true);
    // A hiding place is seen from the next tile, at distance 1, but from distance 2 only if the
    // faction sees it already. The player still discovers the ground, though not who stands there.
    if (tile.isHidingEntity && distance > 1 && !tile.isVisibleFor(faction))
        return;

    tile.addVisibilityForFaction(faction);
    tile.markVisibleForEntity();
    if (isPlayer && !tile.isEmpty())
        tile.getOccupant()->setDiscovered(true);
    else if (tile.isOccupiedByActor())
        m_callbacks.onActorSighted(tile.getOccupant());
}

bool Entity::isHiddenToPlayer() const
{
    // Without a tile the answer is hidden, whereas draw treats such an entity as outside the fog
    // and shows it.
    const Tile* tile = getTile();
    return !tile || !tile->isVisibleForPlayer();
}

bool Entity::isOccludedByTerrain() const
{
    const Tile* tile = getTile();
    if (!tile || TacticalScene::instance().getCamera().isFlipped())
        return false;
    // The southern neighbour is the one in front, which holds only for an unflipped camera. Seen
    // from level 0, ground at level 2 covers the entity and ground at level 1 does not.
    const Tile* front = tile->getNeighbour(scene::hex::South);
    return front && front->isDiscovered() && front->getLevelsAbove(*tile) >= kCoveringLevels;
}

void Entity::setSpriteOcclusion(std::string_view id, std::int32_t mode, std::int32_t maximum, std::int32_t minimum)
{
    if (EntitySpriteEntry* entry = findEntry(id)) {
        entry->occlusion = {mode, maximum, minimum};
        // The flag is only ever switched on. It spares entities without such sprites the search in
        // Occlusion; draw still checks the mode of each sprite.
        m_hasOccludingSprites = m_hasOccludingSprites || mode != 0;
    }
}

void Entity::draw(render::Context& context)
{
    if (!callOnRender())
        return;
    // Read after the callback, since a script can move the entity to another tile.
    const Tile* tile = getTile();
    const bool isInFog = tile && !tile->isVisibleForPlayer();
    if (isInFog && !isVisibleInFogOfWar())
        return;

    // Worked out once for all sprites, as it depends on the tile alone.
    const Occlusion occlusion = m_hasOccludingSprites && tile ? Occlusion(*tile) : Occlusion();
    const vec2f position = getWorldPosition();
    for (const EntitySpriteEntry& entry : getEntries()) {
        if (entry.occlusion.mode != 0)
            entry.sprite->setAlpha(occlusion.affects(entry.occlusion) ? kOccludingAlpha : color::kMax);
        // Set on every draw, so that colour returns when the tile leaves the fog. Any other value
        // given to this factor lasts only until the next draw.
        entry.sprite->setSaturationFactor(isInFog ? MapScene::kFogSaturation : 1);
        entry.sprite->draw(context, position + entry.offset);
    }
    if (m_overlay && settings::tempGameplay.showOverlayStats)
        m_overlay->render(context, position);
}

void Entity::createOverlay()
{
    m_overlay = std::make_unique<EntityOverlay>();
}

void Entity::setOverlayValues(float first, float second, float third)
{
    if (m_overlay && isAlive())
        m_overlay->setValues({first, second, third});
}

void Entity::setOverlayIcons(std::span<const std::string> brushNames)
{
    if (m_overlay && isAlive())
        m_overlay->setIcons(brushNames);
}

} // namespace game::tactical
