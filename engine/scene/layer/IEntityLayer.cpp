/*
 * Moves entities between layers and stores them. An entity's placement names its layer and slot
 * and must agree with the list that holds it, so the two are changed together. The entity is told
 * afterwards, since its scripts may call back into the layer.
 */
#include "engine/scene/layer/IEntityLayer.h"

#include "engine/scene/DamagedStream.h"

#include <algorithm>

namespace kro::scene::layer {

using entity::EntityList;
using entity::EntityPtr;
using entity::IEntity;

EntityPtr IEntityLayer::remove(IEntity& entity)
{
    if (entity.getLayer() != this)
        return nullptr;
    // Taken before unfile, which may erase the last other reference.
    EntityPtr reference = &entity;
    unfile(entity);
    entity.onLayerChanged();
    return reference;
}

void IEntityLayer::file(const EntityPtr& entity, std::size_t slot, void (*arrange)(EntityList&))
{
    // Must run while the placement still names the old slot. The pointer passed in must not be the
    // slot's own, because unfile erases that one.
    IEntityLayer* former = entity->getLayer();
    if (former)
        former->unfile(*entity);

    EntityList& entities = getSlot(slot);
    entities.push_back(entity);
    entity->m_placement.layer = this;
    entity->m_placement.slot = slot;
    if (arrange)
        arrange(entities);

    // Filing again within the same layer moves the entity without telling it.
    if (former != this)
        entity->onLayerChanged();
}

void IEntityLayer::unfile(IEntity& entity)
{
    EntityList& entities = getSlot(entity.m_placement.slot);
    // The entity must be in the slot that its placement names, or there is nothing valid to erase.
    entities.erase(std::find(entities.begin(), entities.end(), &entity));
    entity.m_placement.layer = nullptr;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): it takes the list, so the entities go when all have been told
void IEntityLayer::dismiss(EntityList entities)
{
    // All links go before anybody is told, or a script could ask the layer to remove what it no longer holds.
    for (const EntityPtr& entity : entities)
        entity->m_placement.layer = nullptr;
    for (const EntityPtr& entity : entities)
        entity->onLayerChanged();
}

void IEntityLayer::collectAlive(const EntityList& slot, EntityList& entities)
{
    std::ranges::copy_if(slot, std::back_inserter(entities), [](const EntityPtr& entity) { return entity->isAlive(); });
}

void IEntityLayer::keepFrontmost(IEntity*& best, IEntity& candidate)
{
    // Smaller depths are nearer: after a 5, a 4 takes over but another 5 does not.
    if (!best || candidate.getDepth() < best->getDepth())
        best = &candidate;
}

void IEntityLayer::writeEntities(io::IStream& stream) const
{
    EntityList entities;
    collect(entities);
    std::erase_if(entities, [](const EntityPtr& entity) { return !entity->isStorable(); });

    // Counted after the filtering, so that it matches the records that follow.
    stream.writeU32(static_cast<std::uint32_t>(entities.size()));
    for (const EntityPtr& entity : entities) {
        stream.writeU64(entity->getClassKey());
        entity->serialize(stream);
    }
}

void IEntityLayer::readEntities(io::IStream& stream)
{
    const std::uint32_t count = stream.readU32();
    requireIntact(stream);
    for (std::uint32_t i = 0; i < count; ++i) {
        const EntityPtr entity = IEntity::createStored(stream);
        // An entity that returns false here is not added, and the loop lets go of it.
        if (entity->deserialize(stream, getScene()))
            add(entity);
    }
}

} // namespace kro::scene::layer
