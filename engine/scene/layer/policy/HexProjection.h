#pragma once

#include "engine/scene/Rect.h"

namespace kro::render {
class ICamera;
}

namespace kro::scene::layer {
class ITileLayer;
}

namespace kro::scene::layer::policy {

/// Where the tiles of a layer show under a camera, as of the moment it is made.
///
/// A flipped camera turns the map by half a turn, but levels still rise upwards and the rows still cover each other
/// from the bottom of the screen. So drawing and picking work in *shown* coordinates, which run the same way on the
/// screen whatever the camera does, and convert to the grid's only to look a tile up.
class HexProjection {
public:
    /// Without a camera the map is unflipped.
    HexProjection(const ITileLayer& layer, const render::ICamera* camera);

    [[nodiscard]] vec2f getTileSize() const { return m_tileSize; }
    [[nodiscard]] float getColumnStep() const;

    /// The lower left corner of a tile's box on level 0, from grid coordinates.
    [[nodiscard]] vec2f getCorner(vec2i coords) const;
    [[nodiscard]] vec2f getCentre(vec2i coords) const { return getCorner(coords) + m_tileSize / 2.0F; }

    [[nodiscard]] vec2i toGrid(vec2i shown) const { return m_isFlipped ? m_firstShown - shown : shown; }
    /// The corner of the tile with the shown coordinates (0, 0).
    [[nodiscard]] vec2f getOrigin() const { return getCorner(toGrid({0, 0})); }

    /// The shown coordinates of the box that holds a point; of two that overlap there, the right one.
    [[nodiscard]] vec2i findBox(vec2f point) const;

private:
    vec2f m_tileSize;
    bool m_isFlipped;
    vec2f m_flipExtent;
    /// The grid coordinates that a flipped camera shows as (0, 0).
    vec2i m_firstShown;
};

} // namespace kro::scene::layer::policy
