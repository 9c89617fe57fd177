/*
 * Shows coloured segments as one render node per entity. `render` only sizes the node and queues
 * it; `writeVertices`, bound in the constructor, fills in the quads when the node is drawn, so
 * position and rotation are read at that point.
 */
#include "engine/scene/entity/Lines.h"

#include "engine/render/RenderManager.h"
#include "engine/render/VertexStreams.h"
#include "engine/scene/SceneManager.h"

#include <limits>

namespace kro::scene::entity {

using render::VertexStreams;

Lines::Lines()
{
    setFlag(EntityFlag::ReplacedOnMove);
    m_node.setWriter<&Lines::writeVertices>(*this);
}

Rect Lines::getBoundingBox() const
{
    // Reaches the segments wherever the view is, to match the tree root that StaysAtRoot asks for.
    if (hasFlag(EntityFlag::StaysAtRoot))
        return Rect::around({0, 0}, vec2f(std::numeric_limits<float>::max()));
    return getLocalBox().movedBy(getPosition());
}

Rect Lines::getLocalBox() const
{
    Rect box;
    for (const LineSegment& segment : m_segments) {
        for (const vec2f corner : segment.corners)
            box = box.joinedWith(Rect::around(corner, {0, 0}));
    }
    return box;
}

void Lines::render(render::RenderQueue& queue)
{
    if (m_segments.empty())
        return;
    m_node.context = render::RenderManager::instance().findContext(material::kSolid);
    m_node.vertexCount = static_cast<std::uint32_t>(m_segments.size() * VertexStreams::kQuadVertices);
    m_node.depth = getDepth();
    queue.push(m_node);
}

void Lines::writeVertices(render::Context& context) const
{
    const vec2f origin = getWorldPosition();
    const render::Pivot pivot{origin, getWorldRotation()};
    for (const auto& [corners, tint] : m_segments) {
        // Both ends list their corners in the same order, so 0, 1, 2, 3 would cross over like a
        // bow tie; 0, 1, 3, 2 runs round the edge.
        const std::array outline{origin + corners[0], origin + corners[1], origin + corners[3], origin + corners[2]};
        context.addShape(outline, VertexStreams::kQuadIndices, tint, pivot);
    }
}

} // namespace kro::scene::entity
