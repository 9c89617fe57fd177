/*
 * Keeps the state of one battle tile: who occupies it, who sees it, whose zones of control cover
 * it and how good it is to stand on. A change of occupant or zone mask ends in `onChanged`, which
 * passes the tile on to the navigator, so both must be written through the methods here.
 * Visibility for factions lies in a bit mask that also drives the player's fog, while the latest
 * field of view is matched by a stamp shared with the scene. Tactical values are a snapshot that
 * lasts until they are calculated again.
 */
#include "game/tactical/tile/Tile.h"

#include "engine/script/ScriptException.h"
#include "engine/tools/Math.h"
#include "game/tactical/TacticalScene.h"
#include "game/tactical/tile/Sight.h"
#include "game/tactical/tile/TileDetails.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <utility>

namespace game::tactical {

using namespace kro;
namespace hex = scene::hex;

namespace {

// What counts towards the tactical values.
constexpr std::int64_t kValuePerOwnLevel = 2;
constexpr std::int32_t kValueOfBadGround = -6;
constexpr std::int32_t kValueOfCover = 2;
constexpr std::int32_t kValueOfBadNeighbour = 1;

// Both ends are checked before the cast, since -1 would become a huge index into the counts.
std::size_t toZoneIndex(std::int32_t faction)
{
    if (faction < 0 || faction >= Tile::kZoneFactionCount)
        script::throwError("faction ", faction, " has no zone of control: it is not one of 0 to 15");
    return static_cast<std::size_t>(faction);
}

} // namespace

Tile::Tile(MapScene& map) : MapTile(map)
{
    initScriptBridge();
}

void Tile::onScriptLoaded(script::ScriptBridge& bridge)
{
    bridge.getClassTable().set("Items", script::Array::create());
}

bool Tile::isOccupiedByActor() const
{
    return m_occupant && m_occupant->isActor();
}

bool Tile::hasVisibleContent() const
{
    return hasFootprint || m_isContainingItems || (m_occupant && m_occupant->preventsOcclusion());
}

void Tile::onChanged()
{
    // Null before the map is made and after it has gone. While its members are made and destroyed its grid is
    // empty, so no tile of it gets here then.
    if (TacticalScene* map = TacticalScene::find())
        map->getNavigator().updateTile(*this);
}

// A second entity changes nothing here, so the navigator hears nothing of it either. The occupant
// is set before `onChanged`, which hands over the tile as it then stands.
void Tile::enter(Entity& entity)
{
    assert(entity.getTile() == this);
    if (isEmpty()) {
        m_occupant = &entity;
        onChanged();
    }
}

// The tile does not own its occupant, so an entity has to leave before it is destroyed, or the
// pointer would dangle.
void Tile::leave(const Entity& entity)
{
    if (m_occupant == &entity) {
        m_occupant = nullptr;
        onChanged();
    }
}

// Compares stamps instead of clearing a flag: once the scene has a new stamp, each tile marked
// with the former one counts as unseen, without a walk over the grid.
bool Tile::isVisibleForEntity() const
{
    return m_sightStamp == TacticalScene::instance().getSightStamp();
}

void Tile::markVisibleForEntity()
{
    m_sightStamp = TacticalScene::instance().getSightStamp();
}

void Tile::addVisibilityForFaction(std::int32_t faction)
{
    m_seenBy |= toFactionMask(faction);
    if (faction == kPlayerFaction) {
        setFogged(false);
        setDiscovered(true);
    }
}

// Only the fog comes back. A tile that the player has discovered stays so, here and in
// `clearVisibility`.
void Tile::removeVisibilityForFaction(std::int32_t faction)
{
    m_seenBy &= ~toFactionMask(faction);
    if (faction == kPlayerFaction)
        setFogged(true);
}

void Tile::clearVisibility()
{
    m_seenBy = 0;
    setFogged(true);
}

bool Tile::hasLineOfSightTo(const Tile& target, std::int32_t range) const
{
    if (&target == this)
        return true;

    const TacticalScene& map = TacticalScene::instance();
    const Sight sight(*this, range);
    bool isFound = false;
    const auto look = [&](vec2i start, vec2i coords) {
        // The target is found as soon as the walk reaches it, before it is judged, so a cliff or a
        // blocker can be seen itself. On level ground with range 3, a tile at distance 2 lets the
        // sight pass and one at distance 3 stops it: a target at 3 can be found, one at 4 cannot.
        isFound = isFound || coords == target.getCoords();
        return isFound ? scene::layer::policy::TileVerdict::Stop
                       : sight.judge(*map.findTile(coords), hex::distance(start, coords));
    };

    const hex::Direction ahead = getDirectionTo(target);
    // The direction towards the target and its neighbour on either side. Turning by the count less
    // one is a turn by one the other way.
    const std::uint32_t cone =
        1U << hex::turn(ahead, hex::kDirectionCount - 1) | 1U << ahead | 1U << hex::turn(ahead, 1);
    map.getPolicy().walkDirections(scene::layer::policy::Spread::Cones, getCoords(), look, cone);
    return isFound;
}

void Tile::addZoneOfControl(std::int32_t faction)
{
    changeZoneOfControl(faction, 1);
}

void Tile::removeZoneOfControl(std::int32_t faction)
{
    changeZoneOfControl(faction, -1);
}

void Tile::changeZoneOfControl(std::int32_t faction, int change)
{
    // Comes before the test for faction 0, so a bad faction throws before any neighbour has been
    // changed.
    const std::size_t index = toZoneIndex(faction);
    if (faction == 0)
        return;

    const FactionMask bit = toFactionMask(faction);
    for (const hex::Direction direction : hex::kDirections) {
        Tile* tile = getNeighbour(direction);
        if (!tile || std::abs(getLevelsAbove(*tile)) > 1 || tile->isObstructed())
            continue;
        std::uint8_t& count = tile->m_zoneCounts[index];
        // The sum is an int, so it can be clamped before it is narrowed: 0 less 1 stays 0, and 255
        // plus 1 stays 255 instead of wrapping to 0.
        count = static_cast<std::uint8_t>(std::clamp(count + change, 0, UINT8_MAX));
        const FactionMask mask = count > 0 ? tile->m_zoneMask | bit : tile->m_zoneMask & ~bit;
        // Just a flipped bit is reported. A count going from 0 to 1 or from 1 to 0 does that; from
        // 1 to 2 it does not.
        if (std::exchange(tile->m_zoneMask, mask) != mask)
            tile->onChanged();
    }
}

std::int32_t Tile::getZoneOfControlCount(std::int32_t faction) const
{
    return m_zoneCounts[toZoneIndex(faction)];
}

std::int32_t Tile::countZoneOfControlOf(FactionMask factions) const
{
    std::int32_t count = 0;
    // Each round clears the lowest set bit. Masking with `m_zoneMask` keeps the index within the
    // array even for an inverted mask, as its bits are set for factions below 16 alone.
    for (FactionMask rest = factions & m_zoneMask; rest != 0; rest &= rest - 1)
        count += m_zoneCounts[static_cast<std::size_t>(std::countr_zero(rest))];
    return count;
}

// A tile on level 2 with six neighbours on level 1 gets a height of 4 + 6 = 10. If its ground is
// bad and one neighbour is obstructed, its terrain is -6 + 2 = -4 and its total 6. Directions
// beyond the map's edge add nothing.
void Tile::calculateTacticalValues()
{
    std::int64_t height = kValuePerOwnLevel * getLevel();
    TacticalValues values{.terrain = isBadTerrain ? kValueOfBadGround : 0};
    for (const hex::Direction direction : hex::kDirections) {
        const Tile* neighbour = getNeighbour(direction);
        if (!neighbour)
            continue;
        height += getLevelsAbove(*neighbour);
        if (neighbour->isEmpty() && neighbour->getLevelsAbove(*this) == 1)
            ++values.levelDisadvantage;
        // An obstructed neighbour counts as cover alone, even if its ground is bad too.
        if (neighbour->isObstructed())
            values.terrain += kValueOfCover;
        else if (neighbour->isBadTerrain)
            values.terrain += kValueOfBadNeighbour;
    }
    values.height = tools::toInt32(static_cast<double>(height));
    values.total = tools::toInt32(static_cast<double>(height + values.terrain));
    m_tacticalValues = values;
}

void Tile::setContainingItems(bool isContainingItems)
{
    if (std::exchange(m_isContainingItems, isContainingItems) == isContainingItems)
        return;
    // Mirroring is fixed to false, because without a value the brush might be mirrored at random.
    if (isContainingItems)
        spawnDetail(*this, "loot_bag", {.mask = kItemsDetailMask, .isMirrored = false});
    else
        fadeDetailsAway(*this, kItemsDetailMask);
}

} // namespace game::tactical
