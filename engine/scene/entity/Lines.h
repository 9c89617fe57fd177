#pragma once

#include "engine/render/RenderQueue.h"
#include "engine/scene/entity/IEntity.h"
#include "engine/tools/Hash.h"
#include "engine/tools/ObjectPool.h"

namespace kro::scene::entity {

struct LineSegment {
    /// The two corners of one end, then those of the other in the same order; relative to the entity.
    std::array<vec2f, 4> corners{};
    color tint;
};

/// An entity of coloured segments, which turn with it. The segments are not stored.
class Lines final : public IEntity, public tools::Pooled<Lines, 0, 10> {
public:
    static constexpr std::uint64_t kClassKey = tools::hashString("Lines");

    Lines();

    /// After a change, call `updateLayerPlacement`.
    [[nodiscard]] std::vector<LineSegment>& getSegments() { return m_segments; }

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    /// Holds the entity's position and every corner; with StaysAtRoot, the whole world.
    [[nodiscard]] Rect getBoundingBox() const override;
    [[nodiscard]] vec2f getSize() const override { return getLocalBox().getSize(); }

    void render(render::RenderQueue& queue) override;

private:
    [[nodiscard]] Rect getLocalBox() const;
    void writeVertices(render::Context& context) const;

    std::vector<LineSegment> m_segments;
    render::RenderNode m_node;
};

} // namespace kro::scene::entity
