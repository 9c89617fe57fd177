/*
 * Keeps a sorted list of entities for each tile, where an entity's slot is the index of its tile's
 * list in the grid. Adding and the check for misplaced entities both derive that slot in
 * `findSlot`, so they cannot disagree. The tile layer asks for drawing one tile at a time, and a
 * pass number marks what has been drawn. Since indices depend on the grid's height, a resize
 * renumbers the slots before it dismisses anyone.
 */
#include "engine/scene/layer/TileEntityLayer.h"

#include "engine/scene/ITile.h"
#include "engine/scene/layer/EntitySnapshot.h"
#include "engine/scene/layer/ITileLayer.h"

namespace kro::scene::layer {

using entity::EntityList;
using entity::EntityPtr;
using entity::IEntity;

namespace {

/// An insertion sort: the lists are short, and the library's stable sort allocates.
void sortBackToFront(EntityList& entities)
{
    const auto liesBehind = [](const EntityPtr& a, const EntityPtr& b) { return a->getDepth() > b->getDepth(); };
    // `upper_bound` places an entity after its equals, which keeps the order of adding. A new
    // depth 5 behind 5, 3, 3 moves to the second place.
    for (auto next = entities.begin(); next != entities.end(); ++next)
        std::rotate(std::upper_bound(entities.begin(), next, *next, liesBehind), next, next + 1);
}

} // namespace

TileEntityLayer::~TileEntityLayer()
{
    clear();
}

std::span<const EntityPtr> TileEntityLayer::getEntities(vec2i coords) const
{
    const EntityList* entities = m_lists.find(coords);
    return entities ? std::span(*entities) : std::span<const EntityPtr>();
}

std::optional<std::size_t> TileEntityLayer::findSlot(const IEntity& entity) const
{
    if (!m_tileLayer)
        return std::nullopt;
    const ITile* tile = entity.getTile();
    // An entity's own tile outranks its position and is not clamped, so it yields no slot when it
    // lies outside this grid.
    const vec2i coords = tile ? tile->getCoords()
                              : m_tileLayer->getPolicy().worldToTile(entity.getWorldPosition(), entity.getLevel(),
                                                                     policy::Clamp::ToGrid);
    return m_lists.isValid(coords) ? std::optional(m_lists.toIndex(coords)) : std::nullopt;
}

bool TileEntityLayer::add(EntityPtr entity)
{
    const std::optional<std::size_t> slot = findSlot(*entity);
    if (slot)
        file(entity, *slot, sortBackToFront);
    return slot.has_value();
}

bool TileEntityLayer::fits(const IEntity& entity) const
{
    return entity.getLayer() == this && findSlot(entity) == getSlotOf(entity);
}

void TileEntityLayer::collect(EntityList& entities) const
{
    for (const EntityList& slot : m_lists)
        collectAlive(slot, entities);
}

EntityPtr TileEntityLayer::pick(vec2f point, float /*radius*/) const
{
    if (!m_tileLayer)
        return nullptr;
    IEntity* best = nullptr;
    for (const EntityPtr& entity : getEntities(m_tileLayer->getPolicy().pickTile(point, policy::Clamp::ToGrid))) {
        if (entity->getBoundingBox().surrounds(point))
            keepFrontmost(best, *entity);
    }
    return best;
}

void TileEntityLayer::drawTile(render::Context& context, vec2i coords, std::uint32_t pass)
{
    const EntityList* entities = m_lists.find(coords);
    if (!entities || entities->empty())
        return;

    EntitySnapshot snapshot(m_spareSnapshot);
    snapshot.append(*entities);
    // The mark is set before drawing. In pass 7 an entity marked 6 is marked 7 and drawn; met
    // again on a later tile, it already bears 7 and is skipped.
    snapshot.walk(*this, [&](IEntity& entity) {
        if (std::exchange(getPlacement(entity).drawnInPass, pass) != pass)
            entity.drawRecursive(context);
    });
}

void TileEntityLayer::resize(vec2i size, std::int32_t stride)
{
    // A new stride changes the rows of the cells but not their indices, so at equal size the slots
    // stay right.
    m_lists.setLayout(stride);
    if (size == m_lists.getSize())
        return;

    EntityList cutAway;
    for (EntityList& entities : m_lists.resize(size))
        std::ranges::move(entities, std::back_inserter(cutAway));
    // With 4 rows, the second cell of column 2 has index 9; with 6 rows it has index 13.
    for (std::size_t slot = 0; slot < m_lists.getCellCount(); ++slot) {
        for (const EntityPtr& entity : m_lists[slot])
            getPlacement(*entity).slot = slot;
    }
    // Must stay last: scripts that run here may resize the layer again, and they need finished
    // lists and slots.
    dismiss(std::move(cutAway));
}

void TileEntityLayer::clear()
{
    // Shrinking to nothing cuts every entity away, and `resize` then dismisses them all.
    resize({0, 0}, m_lists.getStride());
}

void TileEntityLayer::serialize(io::IStream& stream) const
{
    if (isStored())
        writeEntities(stream);
}

void TileEntityLayer::deserialize(io::IStream& stream)
{
    readEntities(stream);
}

} // namespace kro::scene::layer
