#pragma once

#include "engine/scene/layer/ILayer.h"
#include "engine/scene/layer/TileEntityLayer.h"
#include "engine/scene/layer/policy/ICoordPolicy.h"

#include <vector>

namespace kro::scene::layer {

/// A layer that shows the scene's tile grid. Its sub-layers follow it through attaching, resizing, clearing and
/// storing.
class ITileLayer : public ILayer {
public:
    using SubLayerPtr = tools::TIntrusiveSmartPointer<TileEntityLayer>;

    ~ITileLayer() override;

    [[nodiscard]] virtual policy::ICoordPolicy& getPolicy() = 0;

    [[nodiscard]] virtual vec2i getGridSize() const = 0;
    [[nodiscard]] virtual float getTileWidth() const = 0;
    [[nodiscard]] virtual float getTileHeight() const = 0;
    [[nodiscard]] virtual float getTileImageWidth() const { return getTileWidth(); }
    [[nodiscard]] virtual float getTileImageHeight() const { return getTileHeight(); }
    /// How far each height level raises a tile.
    [[nodiscard]] virtual float getLevelHeight() const { return 0; }
    [[nodiscard]] virtual Rect getBounds() const { return {}; }

    /// The sub-layer must not be attached to a layer yet.
    void attachLayer(const SubLayerPtr& subLayer);
    [[nodiscard]] const std::vector<SubLayerPtr>& getSubLayers() const { return m_subLayers; }

    /// Within one pass no entity is drawn twice, even if it moves to a tile that comes later.
    void beginEntityPass();
    /// Draws the entities of one tile, which may run scripts.
    void renderTileEntities(render::Context& context, vec2i coords);

    void setScene(Scene* scene) override;
    void onAttached() override;
    void resize(vec2i size, std::int32_t stride) override;
    void setCamera(Camera* camera) override { getPolicy().setCamera(camera); }
    void clear() override;

    /// The sub-layers that are stored. Reading needs a scene.
    void serialize(io::IStream& stream) const override;
    void deserialize(io::IStream& stream) override;

protected:
    using ILayer::ILayer;

private:
    std::vector<SubLayerPtr> m_subLayers;
    std::uint32_t m_entityPass = 0;
    std::uint32_t m_resizeCount = 0;
};

} // namespace kro::scene::layer
