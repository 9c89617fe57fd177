#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/layer/HexTileLayer.h"
#include "tests/scene/support/SceneWorld.h"

namespace test {

/// A scene with a terrain layer of the game's measures, a tile entity layer and a camera for levels 0 to 3.
///
/// Its art is flat colours with sharp edges. The ground is white, so a tile's top shows its tint.
class HexMap {
public:
    static constexpr kro::scene::layer::HexTileLayerParams kParams{160, 80, 170, 110, 10, 40, 180, 100, 3, 0.1F};
    static constexpr const char* kMaskName = "gfx/masks/hex_mask";

    static constexpr kro::color kSideColor{200, 120, 40, 255};
    static constexpr kro::color kInsideColor{60, 40, 20, 255};
    static constexpr kro::color kShadowColor{40, 40, 40, 255};
    /// Zone of control, range, target: a patch on the tile's centre.
    static constexpr std::array kHighlightColors{kRed, kBlue, kYellow};

    /// Shadows and transitions are patches at these places. `getSpot` is on the tile, toward a neighbour.
    [[nodiscard]] static kro::vec2f getSpot(kro::scene::hex::Direction direction);
    [[nodiscard]] static kro::vec2f getShadowSpot(kro::scene::hex::Direction direction);

    /// Whether a pixel, counted from the corner of a tile's box, shows the tile's column when that rises so high.
    [[nodiscard]] static bool isInColumn(kro::vec2i pixel, int raise);
    static void writeMasks(RenderWorld& world);

    HexMap(SceneWorld& world, kro::vec2i size, const kro::scene::layer::HexTileLayerParams& params = kParams);

    /// Covers every tile with ground, and centres the camera.
    void resize(kro::vec2i size);

    [[nodiscard]] kro::scene::ITile& tile(kro::vec2i coords) const { return *scene.getTile(coords); }
    [[nodiscard]] kro::scene::layer::DrawableTile& drawable(kro::vec2i coords) { return *terrain->getDrawable(coords); }
    [[nodiscard]] kro::scene::layer::policy::HexCoordPolicy& policy() { return terrain->getPolicy(); }

    /// Renders a frame, which `pixelAt` then looks at.
    const kro::render::Image& draw();
    [[nodiscard]] kro::color pixelAt(kro::vec2f worldPoint) const;
    /// Relative to the centre of the tile's top.
    [[nodiscard]] kro::color pixelOn(kro::vec2i coords, kro::vec2f offset = {0, 0});

    kro::scene::Scene scene{[] { return std::make_unique<kro::scene::ITile>(); }};
    kro::scene::CameraPtr camera;
    kro::tools::TIntrusiveSmartPointer<kro::scene::layer::HexTileLayer> terrain;
    kro::tools::TIntrusiveSmartPointer<kro::scene::layer::TileEntityLayer> actors;

    const kro::scene::Brush* ground = nullptr;
    /// Like the ground, but its left half is red.
    const kro::scene::Brush* markedGround = nullptr;
    /// White patches, not registered with the layer.
    kro::scene::layer::TileTransitionSet edges;

private:
    kro::render::TextureResource* paintTerrain();
    kro::render::TextureResource* paintTransitions();

    SceneWorld& m_world;
    kro::render::Image m_picture;
};

} // namespace test
