#pragma once

#include "engine/scene/layer/IEntityLayer.h"
#include "engine/scene/layer/TileGrid.h"
#include "engine/tools/Hash.h"

#include <optional>
#include <span>

namespace kro::scene::layer {

class ITileLayer;

/// Keeps a list of entities for each tile, which the terrain layer draws right after that tile. It works once it is
/// attached to a tile layer, and draws nothing in the scene's own pass.
class TileEntityLayer final : public IEntityLayer {
public:
    static constexpr std::uint64_t kClassKey = tools::hashString("TileEntityLayer");

    explicit TileEntityLayer(Scene* scene = nullptr) : IEntityLayer(scene) {}
    ~TileEntityLayer() override;

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }

    /// From back to front: the higher depth first, equal depths in the order of adding. Empty outside the grid. Good
    /// until the layer next changes.
    [[nodiscard]] std::span<const entity::EntityPtr> getEntities(vec2i coords) const;

    /// An entity without a tile of its own that stands beside the map goes to the nearest tile on the edge.
    bool add(entity::EntityPtr entity) override;
    [[nodiscard]] bool fits(const entity::IEntity& entity) const override;
    void collect(entity::EntityList& entities) const override;
    /// Among the entities of the tile shown at the point whose boxes surround it. The radius plays no part.
    [[nodiscard]] entity::EntityPtr pick(vec2f point, float radius) const override;

    void resize(vec2i size, std::int32_t stride) override;
    void render(render::RenderQueue& /*queue*/, const Rect& /*view*/) override {}
    /// Leaves the layer without tiles until the next `resize`.
    void clear() override;

    void serialize(io::IStream& stream) const override;
    void deserialize(io::IStream& stream) override;

private:
    friend ITileLayer;

    [[nodiscard]] entity::EntityList& getSlot(std::size_t slot) override { return m_lists[slot]; }
    [[nodiscard]] std::optional<std::size_t> findSlot(const entity::IEntity& entity) const;
    void drawTile(render::Context& context, vec2i coords, std::uint32_t pass);

    ITileLayer* m_tileLayer = nullptr;
    TileGrid<entity::EntityList> m_lists;
    entity::EntityList m_spareSnapshot;
};

} // namespace kro::scene::layer
