#pragma once

#include "engine/render/Quad.h"
#include "engine/scene/layer/HexTileLayer.h"

#include <optional>

namespace kro::scene::layer {

/// Draws one frame of a terrain layer: the tiles in view from back to front, each followed by its entities.
///
/// The camera's level and flip are read once, so a script that changes them meanwhile shows in the next frame. One
/// that resizes or clears the scene ends the pass.
class HexTerrainPass {
public:
    /// The layer must be in a scene.
    HexTerrainPass(HexTileLayer& layer, const render::ICamera& camera);

    void draw(const Rect& view);

private:
    /// What the view touches, in shown columns and in rows counted from the bottom of each column.
    struct Window {
        std::int32_t firstColumn;
        std::int32_t lastColumn;
        std::int32_t firstRow;
        std::int32_t lastRow;
        /// The rows below it are visited only for entities that are tall enough to reach into the view.
        std::int32_t firstTerrainRow;
    };

    struct Cell {
        vec2i shown;
        vec2f corner;
        const ITile* tile;
        const DrawableTile* drawable;

        [[nodiscard]] std::int32_t getLevel() const { return tile->getLevel(); }
    };

    /// What the quads on a tile's top have in common.
    struct Top {
        const Cell& cell;
        /// How far the images lie above the boxes of level 0.
        float raise;
        float shade;
        color tint;
    };

    [[nodiscard]] Window computeWindow(const Rect& view) const;
    void drawRows(const Window& window);
    void drawTile(vec2i shown, bool drawsTerrain);

    void drawColumn(const Cell& cell);
    void drawTop(const Cell& cell);
    void drawShadows(const Top& top);
    void drawOutgoingTransitions(const Top& top);
    void drawIncomingTransitions(const Top& top);
    void drawHighlight(const Top& top);

    /// An image of the terrain texture, of the given size, centred on a tile's box from left to right.
    void addTileQuad(const Brush* brush, const Cell& cell, float raise, vec2f size, bool isMirrored = false);
    /// A brush of the transition texture, in its own shape around the centre of a tile's image.
    void addBrushQuad(const Brush* brush, const Cell& cell, float raise, color tint);
    void setQuadColor(color tint) { m_quad.topColor = m_quad.bottomColor = tint; }

    [[nodiscard]] std::optional<Cell> findCell(vec2i shown) const;
    [[nodiscard]] const TileTransitionSet& getTransitions(const Cell& cell) const;
    [[nodiscard]] const Brush* getSpecialBrush(SpecialBrush role) const;
    [[nodiscard]] float getRaise(std::int32_t level) const;
    [[nodiscard]] float getShade(float level) const;

    HexTileLayer& m_layer;
    const HexTileLayerParams& m_params;
    const Scene& m_scene;
    const render::ICamera& m_camera;
    render::Context& m_context;
    policy::HexProjection m_projection;
    std::int32_t m_cameraLevel;
    /// Carries the colours, the level and the saturation from one quad to the next.
    render::Quad m_quad;
};

} // namespace kro::scene::layer
