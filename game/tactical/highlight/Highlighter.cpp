/*
 * Writes highlights into the drawables of tiles and puts fading icons on the effects layer. Tile
 * marks go through one method that also raises a flag, and clearing walks the map only when that
 * flag is up. Icons are remembered by weak references, because a dismissed icon fades out and
 * removes itself on its own.
 */
#include "game/tactical/highlight/Highlighter.h"

#include "engine/scene/SceneManager.h"
#include "engine/tools/Math.h"
#include "game/tactical/TacticalScene.h"
#include "game/tactical/highlight/FadeAndDieSprite.h"

namespace game::tactical {

using namespace kro;
using scene::layer::TileHighlight;

namespace {

// The zone mask alone could betray a unit that the player cannot see. So a visible neighbour, at
// most one level apart, must also hold an occupant of a hostile faction.
bool isHeldFromSight(const Tile& tile, FactionMask hostile)
{
    const auto holdsIt = [&](scene::hex::Direction direction) {
        const Tile* post = tile.getNeighbour(direction);
        return post && post->isVisibleForPlayer() && std::abs(post->getLevelsAbove(tile)) <= 1 && !post->isEmpty() &&
               (post->getOccupant()->getFactionMask() & hostile) != 0;
    };
    return tile.isVisibleForPlayer() && (tile.getZoneOfControlMask() & hostile) != 0 &&
           std::ranges::any_of(scene::hex::kDirections, holdsIt);
}

// A ranged skill with a maximum range of 1 counts as no shot: it gains nothing downhill and
// reaches one level up or down.
bool isShot(const Skill& skill)
{
    return skill.isRanged && skill.maxRange > 1;
}

bool isInReach(const Skill& skill, const Tile& origin, const Tile& target)
{
    const std::int32_t distance = origin.getDistanceTo(target);
    const std::int64_t drop = origin.getLevelsAbove(target);
    // With a maxRange of 6, a shot from level 3 to level 1 has a drop of 2 and reaches 8 tiles;
    // uphill the drop is negative and it stays at 6. Other skills are not tested against maxRange
    // here, because the caller collects no tiles beyond it.
    return distance >= skill.minRange &&
           (isShot(skill) ? distance <= skill.maxRange + std::max<std::int64_t>(drop, 0) : std::abs(drop) <= 1);
}

} // namespace

void Highlighter::highlightZoneOfControl(FactionMask hostile)
{
    TacticalScene::instance().forEachTile([&](const Tile& tile) {
        if (isHeldFromSight(tile, hostile))
            mark(tile, TileHighlight::ZoneOfControl);
    });
}

void Highlighter::highlightRangeOfSkill(const Skill& skill, Entity& user)
{
    if (!user.isOnMap())
        return;
    // The script called for each tile may remove the user or the tile it stood on. The pin keeps
    // the entity's memory valid, and the weak reference shows whether the tile is still there.
    const EntityPtr pin = &user;
    const tools::WeakRef origin = user.getTile();
    // The user's own level is the drop to a tile at level 0, so range 6 at level 3 collects up to
    // 9 tiles away, and isInReach then trims by the real drop. Adding as doubles keeps a huge
    // range from overflowing.
    const double farthest = static_cast<double>(skill.maxRange) + (isShot(skill) ? user.getTile()->getLevel() : 0);

    for (const auto target : TacticalScene::instance().collectTilesInRange(*origin.get(), tools::toInt32(farthest))) {
        if (!origin || !user.isOnMap())
            return;
        const Tile* tile = target.get();
        if (!tile || !tile->isVisibleForEntity() || !isInReach(skill, *origin.get(), *tile) || tile->isObstructed())
            continue;
        const bool isValid = skill.onVerifyTarget(origin, tile).isTrue();
        // The script may have removed this very tile.
        if (target)
            mark(*tile, isValid ? TileHighlight::Target : TileHighlight::Range);
    }
}

void Highlighter::mark(const Tile& tile, TileHighlight highlight)
{
    // A tile holds one highlight, so a later mark replaces an earlier one.
    tile.getDrawable().highlight = highlight;
    m_isActive = true;
}

void Highlighter::addOverlayIcon(std::string_view brushName, vec2f position)
{
    const auto icon =
        tools::makeIntrusive<FadeAndDieSprite>(scene::SceneManager::instance().getBrush(brushName), position);
    TacticalScene::instance().getEffectsLayer().add(icon);
    m_icons.emplace_back(icon.get());
}

void Highlighter::clearHighlights()
{
    if (!std::exchange(m_isActive, false))
        return;
    const TacticalScene& map = TacticalScene::instance();
    map.forEachTile([&](const Tile& tile) {
        if (scene::layer::DrawableTile* drawable = map.getTerrainLayer().getDrawable(tile.getCoords()))
            drawable->highlight = TileHighlight::None;
    });
}

void Highlighter::clearOverlayIcons()
{
    for (const auto reference : m_icons) {
        if (FadeAndDieSprite* icon = reference.get())
            icon->dismiss();
    }
    m_icons.clear();
}

void Highlighter::clear()
{
    clearHighlights();
    clearOverlayIcons();
}

} // namespace game::tactical
