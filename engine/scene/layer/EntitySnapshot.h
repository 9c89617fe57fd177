#pragma once

#include "engine/scene/entity/IEntity.h"

#include <utility>

namespace kro::scene::layer {

/// The entities that a walk will visit, held alive and untouched by whatever their scripts do to the layer.
///
/// It borrows the storage of a spare list, so it allocates nothing once that has grown.
class EntitySnapshot {
public:
    explicit EntitySnapshot(entity::EntityList& spare) : m_spare(spare), m_entities(std::exchange(spare, {})) {}
    EntitySnapshot(const EntitySnapshot&) = delete;
    EntitySnapshot& operator=(const EntitySnapshot&) = delete;

    ~EntitySnapshot()
    {
        m_entities.clear();
        m_spare.swap(m_entities);
    }

    void append(const entity::EntityList& entities)
    {
        m_entities.insert(m_entities.end(), entities.begin(), entities.end());
    }

    /// Calls `show` for the entities that are still in the layer, and takes out those that are not alive afterwards.
    template <class Show>
    void walk(const IEntityLayer& layer, Show show) const
    {
        for (const entity::EntityPtr& entity : m_entities) {
            if (entity->getLayer() != &layer)
                continue;
            show(*entity);
            if (!entity->isAlive())
                entity->kill();
        }
    }

private:
    entity::EntityList& m_spare;
    entity::EntityList m_entities;
};

} // namespace kro::scene::layer
