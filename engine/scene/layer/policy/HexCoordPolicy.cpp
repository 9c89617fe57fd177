/*
 * Converts between world points and hexagonal tiles, and starts walks over the grid. A point is
 * first assigned to a rectangular box, then a mask tells whether it lies in the tile itself or in
 * a corner that belongs to a neighbour. Projections are made afresh for each call, so they follow
 * the present camera and tile size. Picking and placing share the masks, which `loadMasks` must
 * supply first; without them each point stays with its box.
 */
#include "engine/scene/layer/policy/HexCoordPolicy.h"

#include "engine/scene/Scene.h"
#include "engine/scene/layer/ITileLayer.h"
#include "engine/tools/Log.h"
#include "engine/tools/Math.h"

#include <cmath>

namespace kro::scene::layer::policy {

namespace {

using Region = HexMask::Region;

/// The tiles that can show in a box, from front to back, relative to that box. The first is as far in front as a
/// column can stand and still rise into it.
constexpr std::array<vec2i, 6> kPickCandidates{{{0, -2}, {-1, -1}, {0, -1}, {-1, 0}, {0, 0}, {-1, 1}}};

/// The step from a tile to the neighbour that owns a corner of its box.
vec2i getOwnerOffset(Region region)
{
    switch (region) {
    case Region::UpperRight:
        return hex::kOffsets[hex::NorthEast];
    case Region::LowerRight:
        return hex::kOffsets[hex::SouthEast];
    case Region::LowerLeft:
        return hex::kOffsets[hex::SouthWest];
    case Region::UpperLeft:
        return hex::kOffsets[hex::NorthWest];
    default:
        return {0, 0};
    }
}

} // namespace

// Loads one mask for each level from 0 up: a highest level of 2 gives the endings .0, .1 and .2,
// and a negative one gives no masks. Only the mask of level 0 must match the tile height. A
// mismatch is logged and the mask is kept.
void HexCoordPolicy::loadMasks(std::string_view name, std::int32_t highestLevel)
{
    m_masks.clear();
    // The counter is wider than the limit, so it can pass even the largest limit and end the loop.
    for (std::int64_t level = 0; level <= highestLevel; ++level) {
        const vec2i size = m_masks.emplace_back(tools::concat(name, '.', level)).getSize();
        if (size.x != tools::toInt32(m_owner.getTileWidth()))
            tools::logWarning(kMaskLogTag, "Mask Image Width and TileWidth differ!");
        if (level == 0 && size.y != tools::toInt32(m_owner.getTileHeight()))
            tools::logWarning(kMaskLogTag, "Mask Image Height and TileHeight differ!");
    }
}

void HexCoordPolicy::setCamera(Camera* camera)
{
    m_camera = camera;
}

vec2i HexCoordPolicy::worldToTile(vec2f point, std::int32_t level, Clamp clamp) const
{
    const HexProjection projection = project();
    // Brings the point down to the ground, where mask 0 applies. At level 2 with a level height of
    // 16, a y of 100 becomes 68.
    point.y -= static_cast<float>(level) * m_owner.getLevelHeight();
    const vec2i box = projection.findBox(point);
    const Region region = getRegion(point - projection.getCorner(projection.toGrid(box)), 0);
    // The corner refers to the box as shown, so the step to its owner is taken before the change
    // to grid coordinates.
    return applyClamp(projection.toGrid(box + getOwnerOffset(region)), clamp);
}

vec2i HexCoordPolicy::pickTile(vec2f point, Clamp clamp) const
{
    const HexProjection projection = project();
    const vec2i box = projection.findBox(point);
    for (const vec2i offset : kPickCandidates) {
        // The first hit is the frontmost tile and ends the search. It needs no clamping, because
        // only a tile that exists can report `Inside`.
        if (getRegionOfTile(projection, box + offset, point) == Region::Inside)
            return projection.toGrid(box + offset);
    }
    // Nothing was hit, so the box or the owner of its corner is taken, which may lie off the grid.
    return applyClamp(projection.toGrid(box + getOwnerOffset(getRegionOfTile(projection, box, point))), clamp);
}

vec2f HexCoordPolicy::tileToWorld(const ITile& tile) const
{
    return project().getCentre(tile.getCoords()) + vec2f(0, getLevelOffset(tile));
}

vec2f HexCoordPolicy::coordsToWorld(vec2i coords) const
{
    const ITile* tile = findTile(coords);
    return tile ? tileToWorld(*tile) : project().getCentre(coords);
}

vec2f HexCoordPolicy::tileToGround(const ITile& tile) const
{
    // Without a camera and without the level offset, the result depends on neither the view nor
    // the tile's height.
    return HexProjection(m_owner, nullptr).getCentre(tile.getCoords());
}

float HexCoordPolicy::getLevelOffset(const ITile& tile) const
{
    return static_cast<float>(tile.getLevel()) * m_owner.getLevelHeight();
}

std::uint32_t HexCoordPolicy::floodFill(Spread spread, vec2i start, std::vector<ITile*>& tiles, TileCallback callback,
                                        bool includeStart, std::uint32_t stamp)
{
    HexWalker walker(m_owner.getScene(), m_walkMemory, start, callback, stamp);
    walker.fill(spread, tiles, includeStart);
    return walker.getStamp();
}

std::uint32_t HexCoordPolicy::walkDirections(Spread spread, vec2i start, TileCallback callback,
                                             std::uint32_t directionMask, std::uint32_t stamp)
{
    HexWalker walker(m_owner.getScene(), m_walkMemory, start, callback, stamp);
    walker.walk(spread, directionMask);
    return walker.getStamp();
}

HexProjection HexCoordPolicy::project() const
{
    return {m_owner, m_camera.get()};
}

const ITile* HexCoordPolicy::findTile(vec2i coords) const
{
    const Scene* scene = m_owner.getScene();
    return scene ? scene->getTile(coords) : nullptr;
}

Region HexCoordPolicy::getRegion(vec2f offsetInBox, std::int32_t level) const
{
    // Levels without a mask, negative ones included, give `None`, which `getOwnerOffset` treats as
    // no step.
    if (level < 0 || level >= std::ssize(m_masks))
        return Region::None;
    // Rounding down matters left of or below the box: -0.5 becomes pixel -1, whereas truncation
    // would give pixel 0 inside the mask.
    const vec2i pixel(tools::toInt32(std::floor(offsetInBox.x)), tools::toInt32(std::floor(offsetInBox.y)));
    return m_masks[static_cast<std::size_t>(level)].getRegion(pixel);
}

Region HexCoordPolicy::getRegionOfTile(const HexProjection& projection, vec2i shown, vec2f point) const
{
    const ITile* tile = findTile(projection.toGrid(shown));
    if (!tile)
        return Region::None;
    const Camera* camera = m_camera.get();
    // The camera's level caps the tile's: a tile of level 3 under a camera at level 1 uses mask 1.
    // Without a camera the cap is 0.
    const std::int32_t level = std::min(tile->getLevel(), camera ? camera->getLevel() : 0);
    return getRegion(point - projection.getCorner(tile->getCoords()), level);
}

vec2i HexCoordPolicy::applyClamp(vec2i coords, Clamp clamp) const
{
    const Scene* scene = m_owner.getScene();
    // Without a scene there is no grid to clamp to, and an empty grid clamps to coordinates that
    // are not valid, so callers cannot count on a tile being there.
    return clamp == Clamp::ToGrid && scene ? scene->getTiles().clamp(coords) : coords;
}

} // namespace kro::scene::layer::policy
