#pragma once

#include "engine/scene/layer/IOverlayTileLayer.h"
#include "engine/scene/layer/policy/HexCoordPolicy.h"

namespace kro::scene::layer {

/// Draws its entries as hexagons on the tops of their tiles, or on level 0 where there is no tile.
class HexOverlayTileLayer final : public IOverlayTileLayer {
public:
    static constexpr std::uint64_t kClassKey = tools::hashString("HexOverlayTileLayer");

    HexOverlayTileLayer(float tileWidth, float tileHeight, float levelHeight)
        : IOverlayTileLayer(nullptr, {tileWidth, tileHeight}, levelHeight)
    {
    }

    /// An empty layer to read into.
    explicit HexOverlayTileLayer(Scene* scene) : IOverlayTileLayer(scene, {0, 0}, 0) {}

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    [[nodiscard]] policy::HexCoordPolicy& getPolicy() override { return m_policy; }

    /// Draws at once and queues nothing.
    void render(render::RenderQueue& queue, const Rect& view) override;

private:
    void drawHexagons(render::Context& context, const render::ICamera& camera, const Entries& entries) const;

    policy::HexCoordPolicy m_policy{*this};
};

} // namespace kro::scene::layer
