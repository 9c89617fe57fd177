#pragma once

#include "engine/scene/layer/DrawableTile.h"
#include "engine/scene/layer/ITileLayer.h"
#include "engine/scene/layer/policy/HexCoordPolicy.h"
#include "engine/tools/Handle.h"

#include <array>
#include <string>
#include <unordered_map>

namespace kro::render {
class TextureResource;
}

namespace kro::scene::layer {

/// In world units, unless the name says otherwise.
struct HexTileLayerParams {
    float tileWidth = 0;
    float tileHeight = 0;
    /// A tile's image is centred on its box from left to right, and starts `groundOffset` below it.
    float imageWidth = 0;
    float imageHeight = 0;
    float groundOffset = 0;
    float levelHeight = 0;
    /// The image of one level of the column under a raised tile, placed likewise.
    float sideWidth = 0;
    float sideHeight = 0;
    /// The highest level that has a picking mask.
    std::int32_t maskCount = 0;
    /// How much darker each level below the camera's is drawn.
    float levelShadeStep = 0.1F;
};

/// The values are stored in files.
enum class HexLayerFlag : std::uint32_t {
    FogShading = 2,
    DepthOfField = 4,
    HideUndiscovered = 32,
    /// The layer gives its scene the hex stride.
    HexLayout = 1024,
};

enum class SpecialBrush {
    /// The cut top of a column that rises above the camera's level.
    Inside,
    Side,
    ShadowNorthWest,
    ShadowNorth,
    ShadowNorthEast,
    DropShadow,
    ZoneOfControlHighlight,
    RangeHighlight,
    TargetHighlight,
    Count,
};

/// How one terrain spills over onto its neighbours.
struct TileTransitionSet {
    /// Brush d is drawn on a tile that has this terrain in direction d.
    std::array<const Brush*, hex::kDirectionCount> brushes{};
    /// Also onto the foot of a higher tile behind it.
    bool blendsIntoSockets = false;
};

/// The terrain of a hex map: raised tiles on their columns, with the entities of the sub-layers between the rows.
///
/// Brushes only lend their rectangles here: tops, sides and highlights are cut from the terrain texture, shadows and
/// transitions from the transition texture.
class HexTileLayer final : public ITileLayer {
public:
    using TextureHandle = tools::Handle<render::TextureResource>;

    static constexpr std::uint64_t kClassKey = tools::hashString("HexTileLayer");

    /// Throws when a mask cannot be read.
    HexTileLayer(const HexTileLayerParams& params, std::string maskName);
    /// An empty layer to read into.
    explicit HexTileLayer(Scene* scene);
    ~HexTileLayer() override;

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    [[nodiscard]] policy::HexCoordPolicy& getPolicy() override { return m_policy; }
    [[nodiscard]] const HexTileLayerParams& getParams() const { return m_params; }

    [[nodiscard]] vec2i getGridSize() const override { return m_drawables.getSize(); }
    [[nodiscard]] float getTileWidth() const override { return m_params.tileWidth; }
    [[nodiscard]] float getTileHeight() const override { return m_params.tileHeight; }
    [[nodiscard]] float getTileImageWidth() const override { return m_params.imageWidth; }
    [[nodiscard]] float getTileImageHeight() const override { return m_params.imageHeight; }
    [[nodiscard]] float getLevelHeight() const override { return m_params.levelHeight; }
    [[nodiscard]] Rect getBounds() const override;

    /// Null outside the grid. Good until the scene is next resized or cleared.
    [[nodiscard]] DrawableTile* getDrawable(vec2i coords) { return m_drawables.find(coords); }

    [[nodiscard]] bool hasFlag(HexLayerFlag flag) const { return m_flags.has(flag); }
    void setFlag(HexLayerFlag flag, bool on = true) { m_flags.set(flag, on); }

    void setTextures(TextureHandle terrain, TextureHandle transitions);
    /// The saturation of fogged tiles.
    void setFogShade(float saturation) { m_fogShade = saturation; }
    void setSpecialBrush(SpecialBrush role, const Brush* brush);
    void setTransitions(const Brush* terrain, const TileTransitionSet& transitions);

    void onAttached() override;
    void resize(vec2i size, std::int32_t stride) override;
    /// Draws at once and queues nothing.
    void render(render::RenderQueue& queue, const Rect& view) override;
    /// Leaves the layer without tiles until the next `resize`.
    void clear() override;

    /// Textures, special brushes, transitions and the shading are the map builder's to set and are not stored.
    void serialize(io::IStream& stream) const override;
    /// The scene must have the stored size already.
    void deserialize(io::IStream& stream) override;

private:
    friend class HexTerrainPass;

    static constexpr float kDefaultFogShade = 0.5F;

    void readSettings(io::IStream& stream);
    void readDrawables(io::IStream& stream);

    HexTileLayerParams m_params;
    std::string m_maskName;
    policy::HexCoordPolicy m_policy{*this};
    tools::Flags<HexLayerFlag> m_flags = HexLayerFlag::HexLayout;
    float m_fogShade = kDefaultFogShade;
    TextureHandle m_terrainTexture;
    TextureHandle m_transitionTexture;
    TileGrid<DrawableTile> m_drawables;
    std::array<const Brush*, static_cast<std::size_t>(SpecialBrush::Count)> m_specialBrushes{};
    std::unordered_map<const Brush*, TileTransitionSet> m_transitions;
};

} // namespace kro::scene::layer
