/*
 * Converts between tile coordinates and the places of their boxes, under a camera that may be
 * flipped. getCorner leads from grid coordinates to a point; findBox goes the other way, but
 * measures from getOrigin and so answers in shown coordinates, which toGrid turns into the grid's.
 */
#include "engine/scene/layer/policy/HexProjection.h"

#include "engine/render/ICamera.h"
#include "engine/scene/layer/ITileLayer.h"
#include "engine/tools/Math.h"

#include <cmath>

namespace kro::scene::layer::policy {

namespace {

/// Far beside any grid, yet with room left to step to a neighbour or to mirror.
constexpr std::int32_t kFarthestCoordinate = 1 << 28;

std::int32_t toCoordinate(double value)
{
    return std::clamp(tools::toInt32(value), -kFarthestCoordinate, kFarthestCoordinate);
}

} // namespace

HexProjection::HexProjection(const ITileLayer& layer, const render::ICamera* camera)
    : m_tileSize(layer.getTileWidth(), layer.getTileHeight())
    , m_isFlipped(camera && camera->isFlipped())
    , m_flipExtent(camera ? camera->getFlipExtent() : vec2f(0, 0))
{
    const vec2i size = layer.getGridSize();
    m_firstShown = {size.x - 1, size.y - size.x / hex::kGridStride};
}

float HexProjection::getColumnStep() const
{
    return hex::kColumnStep * m_tileSize.x;
}

vec2f HexProjection::getCorner(vec2i coords) const
{
    const vec2f axial = coords;
    const vec2f corner(axial.x * getColumnStep(), (axial.y + axial.x / 2) * m_tileSize.y);
    // Mirroring makes the upper right corner the lower left one, hence the tile size comes off
    // too: with an extent of 1000, a box from 0 to 64 becomes 936 to 1000.
    return m_isFlipped ? m_flipExtent - corner - m_tileSize : corner;
}

vec2i HexProjection::findBox(vec2f point) const
{
    const glm::dvec2 offset = point - getOrigin();
    const std::int32_t column = toCoordinate(offset.x / getColumnStep());
    // The column's rise is taken off before rounding down, and 2.0 keeps the half row of odd
    // columns. With boxes 32 high and a column step of 48, the offset (100, 50) gives column 2 and
    // row floor(1.5625 - 1) = 0.
    return {column, toCoordinate(std::floor(offset.y / m_tileSize.y - column / 2.0))};
}

} // namespace kro::scene::layer::policy
