#pragma once

#include "engine/scene/layer/ITileLayer.h"
#include "engine/tools/Color.h"

namespace kro::scene::layer {

struct OverlayTileEntry {
    vec2i coords;
    color tint;
};

/// Lays flat colours over chosen tiles: first those that are blended by their opacity, then those that are added.
class IOverlayTileLayer : public ITileLayer {
public:
    using Entries = std::vector<OverlayTileEntry>;

    [[nodiscard]] Entries& getBlendedTiles() { return m_blended; }
    [[nodiscard]] Entries& getAdditiveTiles() { return m_additive; }

    /// While it is on, as it is at first, an entry shows for one frame.
    [[nodiscard]] bool clearsAfterDrawing() const { return m_clearsAfterDrawing; }
    void setClearsAfterDrawing(bool clears) { m_clearsAfterDrawing = clears; }

    [[nodiscard]] vec2i getGridSize() const override;
    [[nodiscard]] float getTileWidth() const override { return m_tileSize.x; }
    [[nodiscard]] float getTileHeight() const override { return m_tileSize.y; }
    [[nodiscard]] float getLevelHeight() const override { return m_levelHeight; }

    /// It keeps nothing for each tile.
    void resize(vec2i /*size*/, std::int32_t /*stride*/) override {}

    /// The tile size and the clearing mode, nothing else.
    void serialize(io::IStream& stream) const override;
    void deserialize(io::IStream& stream) override;

protected:
    IOverlayTileLayer(Scene* scene, vec2f tileSize, float levelHeight)
        : ITileLayer(scene)
        , m_tileSize(tileSize)
        , m_levelHeight(levelHeight)
    {
    }

private:
    vec2f m_tileSize;
    float m_levelHeight;
    bool m_clearsAfterDrawing = true;
    Entries m_blended;
    Entries m_additive;
};

} // namespace kro::scene::layer
