/*
 * Answers a tile's questions about place and neighbours by going through its map, which owns the
 * grid, the coordinate policy and the terrain. What a tile looks like is fetched from the terrain
 * layer at each use.
 */
#include "game/map/MapTile.h"

#include "engine/scene/SceneManager.h"
#include "engine/script/ScriptException.h"
#include "engine/script/ScriptManager.h"
#include "game/map/MapScene.h"

namespace game {

using namespace kro;
namespace hex = scene::hex;

void MapTile::initScriptBridge()
{
    // The tile is added as a listener before the script is set, so it is already registered when
    // setScript runs.
    m_bridge = script::ScriptManager::instance().createBridge();
    m_bridge->addListener(*this);
    m_bridge->setScript("scripts/tools/tag_collection");
}

vec2i MapTile::getSquareCoords() const
{
    const vec2i coords = getCoords();
    // Undoes the shift that MapScene::getTileSquare applies to the row.
    return {coords.x, coords.y + coords.x / hex::kGridStride};
}

vec2f MapTile::getPos() const
{
    return m_map.getPolicy().tileToWorld(*this);
}

MapTile* MapTile::getNeighbour(hex::Direction direction) const
{
    // findTile gives null beyond the grid, where getTile in getNextTile throws.
    return m_map.findTile(getCoords() + hex::kOffsets[direction]);
}

MapTile& MapTile::getNextTile(hex::Direction direction) const
{
    return m_map.getTile(getCoords() + hex::kOffsets[direction]);
}

std::int32_t MapTile::getDistanceTo(const MapTile& other) const
{
    return hex::distance(getCoords(), other.getCoords());
}

hex::Direction MapTile::getDirectionTo(const MapTile& other) const
{
    // Only the signs of the difference count: (3, -1) gives SouthEast, (3, 0) NorthEast, and a
    // tile asked about itself South.
    const vec2i way = other.getCoords() - getCoords();
    if (way.x > 0)
        return way.y < 0 ? hex::SouthEast : hex::NorthEast;
    if (way.x < 0)
        return way.y > 0 ? hex::NorthWest : hex::SouthWest;
    return way.y > 0 ? hex::North : hex::South;
}

vec2f MapTile::getPosBetweenThisAnd(const MapTile& other) const
{
    return (getPos() + other.getPos()) / 2.0F;
}

MapTile& MapTile::getTileBetweenThisAnd(const MapTile& other) const
{
    // worldToTile clamps to the grid, so a midpoint beside the map still gives a tile on its edge.
    return m_map.getTile(m_map.worldToTile(getPosBetweenThisAnd(other)));
}

scene::layer::DrawableTile& MapTile::getDrawable() const
{
    // While the grid changes, scripts can still reach a tile that the terrain has let go of.
    scene::layer::DrawableTile* drawable = m_map.getTerrainLayer().getDrawable(getCoords());
    if (!drawable)
        script::throwError("the tile is being removed");
    return *drawable;
}

void MapTile::setBrush(std::string_view name)
{
    getDrawable().brush = scene::SceneManager::instance().getBrush(name);
}

hex::Direction toDirection(std::int32_t number)
{
    // Checked before the cast because the result is used as an index into hex::kOffsets.
    if (number < 0 || number >= hex::kDirectionCount)
        script::throwError("direction ", number, " is not one of 0 to 5");
    return static_cast<hex::Direction>(number);
}

} // namespace game
