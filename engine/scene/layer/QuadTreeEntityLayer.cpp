/*
 * Files entities into the nodes of a complete quad tree held in one flat array, and sends
 * collecting, picking and rendering through one recursive walk over it. An entity's slot is the
 * index of its node, so a rebuild must first take the entities out. Work that can run scripts
 * comes after the walk has ended and acts on lists gathered by then.
 */
#include "engine/scene/layer/QuadTreeEntityLayer.h"

#include "engine/scene/DamagedStream.h"
#include "engine/scene/layer/EntitySnapshot.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <numeric>

namespace kro::scene::layer {

using entity::EntityList;
using entity::EntityPtr;
using entity::IEntity;

namespace {

constexpr std::size_t kRoot = 0;

enum Quarter : std::size_t { UpperLeft, UpperRight, LowerRight, LowerLeft, QuarterCount };

constexpr std::array kSearchOrder{UpperLeft, UpperRight, LowerLeft, LowerRight};
constexpr std::array kRenderOrder{UpperRight, UpperLeft, LowerRight, LowerLeft};

std::size_t getChild(std::size_t node, Quarter quarter)
{
    return node * QuarterCount + 1 + quarter;
}

} // namespace

QuadTreeEntityLayer::QuadTreeEntityLayer(const Rect& bounds, int depth)
{
    build(bounds, depth);
}

QuadTreeEntityLayer::QuadTreeEntityLayer(Scene* scene) : IEntityLayer(scene)
{
    build({}, 0);
}

QuadTreeEntityLayer::~QuadTreeEntityLayer()
{
    m_isClosed = true;
    clear();
}

// Depths 0 and 1 both give a single node; depth 3 counts 1, then 5, then 21. The depth must have
// been checked by the caller, because the count grows fourfold with each level.
void QuadTreeEntityLayer::build(const Rect& bounds, int depth)
{
    assert(depth >= 0 && depth <= kMaxDepth);
    m_depth = depth;
    std::size_t nodeCount = 1;
    for (int level = 1; level < depth; ++level)
        nodeCount = nodeCount * QuarterCount + 1;
    m_nodes.assign(nodeCount, {});

    m_nodes[kRoot].bounds = bounds;
    // A parent's index is lower than its children's, so a node already has its bounds when the
    // loop comes to split it.
    for (std::size_t node = kRoot; hasChildren(node); ++node) {
        const auto [minX, maxX, minY, maxY] = m_nodes[node].bounds;
        const float midX = std::midpoint(minX, maxX);
        const float midY = std::midpoint(minY, maxY);
        m_nodes[getChild(node, UpperLeft)].bounds = {minX, midX, midY, maxY};
        m_nodes[getChild(node, UpperRight)].bounds = {midX, maxX, midY, maxY};
        m_nodes[getChild(node, LowerRight)].bounds = {midX, maxX, minY, midY};
        m_nodes[getChild(node, LowerLeft)].bounds = {minX, midX, minY, midY};
    }
}

bool QuadTreeEntityLayer::hasChildren(std::size_t node) const
{
    // Every level is full, so the first child stands for all four. Among 5 nodes, node 0 has its
    // first child at 1, while node 1 would need index 5 and is a leaf.
    return getChild(node, UpperLeft) < m_nodes.size();
}

template <class Order, class Visit>
void QuadTreeEntityLayer::visitNodes(std::size_t node, const Rect* area, const Order& order, const Visit& visit) const
{
    visit(m_nodes[node].entities);
    if (!hasChildren(node))
        return;
    for (const Quarter quarter : order) {
        const std::size_t child = getChild(node, quarter);
        if (!area || m_nodes[child].bounds.overlaps(*area))
            visitNodes(child, area, order, visit);
    }
}

std::size_t QuadTreeEntityLayer::findNode(const Rect& box) const
{
    // Goes down as long as one quarter holds the whole box. In bounds of 0 to 100 both ways with
    // depth 3, a box from 10 to 20 on both axes ends in the 0 to 25 node, while one from 45 to 55
    // crosses the middle and stays at the root.
    std::size_t node = kRoot;
    while (hasChildren(node)) {
        const auto holder = std::ranges::find_if(
            kSearchOrder, [&](Quarter quarter) { return m_nodes[getChild(node, quarter)].bounds.contains(box); });
        if (holder == kSearchOrder.end())
            break;
        node = getChild(node, *holder);
    }
    return node;
}

bool QuadTreeEntityLayer::add(EntityPtr entity)
{
    return insert(entity, entity->getBoundingBox());
}

bool QuadTreeEntityLayer::insert(const EntityPtr& entity, const Rect& box)
{
    if (m_isClosed)
        return false;
    file(entity, entity->hasFlag(entity::EntityFlag::StaysAtRoot) ? kRoot : findNode(box));
    return true;
}

bool QuadTreeEntityLayer::fits(const IEntity& entity) const
{
    // The slot means something only to the layer that holds the entity, so this test comes first.
    if (entity.getLayer() != this)
        return false;
    const std::size_t node = getSlotOf(entity);
    // A box that has shrunk enough for a child node still fits, and the root accepts any box. Only
    // leaving the bounds of its node makes an entity misplaced.
    return node == kRoot || m_nodes[node].bounds.contains(entity.getBoundingBox());
}

void QuadTreeEntityLayer::collect(EntityList& entities) const
{
    visitNodes(kRoot, nullptr, kSearchOrder, [&](const EntityList& slot) { collectAlive(slot, entities); });
}

EntityPtr QuadTreeEntityLayer::pick(vec2f point, float radius) const
{
    const Rect square = Rect::around(point, {radius, radius});
    IEntity* best = nullptr;
    // The walk skips whole nodes, but an entity in a node that overlaps the square may itself lie
    // away from it, hence the second test.
    visitNodes(kRoot, &square, kSearchOrder, [&](const EntityList& slot) {
        for (const EntityPtr& entity : slot) {
            if (entity->getBoundingBox().overlaps(square))
                keepFrontmost(best, *entity);
        }
    });
    return best;
}

void QuadTreeEntityLayer::render(render::RenderQueue& queue, const Rect& view)
{
    EntitySnapshot snapshot(m_spareSnapshot);
    visitNodes(kRoot, &view, kRenderOrder, [&](const EntityList& slot) { snapshot.append(slot); });
    snapshot.walk(*this, [&](IEntity& entity) { entity.renderRecursive(queue); });
}

void QuadTreeEntityLayer::clear()
{
    dismiss(takeEntities());
}

EntityList QuadTreeEntityLayer::takeEntities()
{
    EntityList entities;
    visitNodes(kRoot, nullptr, kSearchOrder,
               [&](const EntityList& slot) { entities.insert(entities.end(), slot.begin(), slot.end()); });
    // The slots are emptied before the caller dismisses anything, so scripts that run then find
    // none of these entities still filed.
    for (Node& node : m_nodes)
        node.entities.clear();
    return entities;
}

void QuadTreeEntityLayer::serialize(io::IStream& stream) const
{
    if (!isStored())
        return;
    stream.writeU16(static_cast<std::uint16_t>(m_depth));
    for (const float edge : {getBounds().minX, getBounds().maxX, getBounds().minY, getBounds().maxY})
        stream.writeFloat(edge);
    writeEntities(stream);
}

void QuadTreeEntityLayer::deserialize(io::IStream& stream)
{
    const int depth = stream.readU16();
    // Braces evaluate from left to right, so the four reads follow the order of writing: minX,
    // maxX, minY, maxY.
    const Rect bounds{stream.readFloat(), stream.readFloat(), stream.readFloat(), stream.readFloat()};
    requireIntact(stream);
    // Checked before anything is changed, so a bad header leaves the present tree and its entities
    // as they were.
    if (depth > kMaxDepth)
        throw DamagedStream("a quad tree is too deep");

    // The new tree stands before the former entities are dismissed. What their scripts add is thus
    // filed under the new bounds and not lost in the rebuild.
    EntityList former = takeEntities();
    build(bounds, depth);
    dismiss(std::move(former));
    readEntities(stream);
}

} // namespace kro::scene::layer
