#pragma once

#include "engine/scene/entity/IEntity.h"
#include "engine/scene/layer/ILayer.h"

namespace kro::scene::layer {

/// A layer that holds entities. An entity is in at most one layer, and in it once.
///
/// Adding and removing take effect at once, also while the layer is drawn: it walks over a copy of its list, skips
/// entities that have left, and keeps all of them alive until the walk is over.
class IEntityLayer : public ILayer {
public:
    /// Takes the entity from wherever it was. False, with nothing changed, when the layer has no place for it.
    virtual bool add(entity::EntityPtr entity) = 0;
    /// Files an entity that no longer fits, searching from the top of the layer wherever it was kept so far.
    virtual bool addFromRoot(entity::EntityPtr entity) { return add(std::move(entity)); }
    /// Returns the layer's reference; null when the entity is not in this layer.
    entity::EntityPtr remove(entity::IEntity& entity);

    /// Whether an entity of this layer still belongs where it is kept.
    [[nodiscard]] virtual bool fits(const entity::IEntity& entity) const = 0;

    /// Appends the entities that are alive.
    virtual void collect(entity::EntityList& entities) const = 0;
    /// The entity at a point that is furthest in front, or null.
    [[nodiscard]] virtual entity::EntityPtr pick(vec2f point, float radius) const = 0;

protected:
    using ILayer::ILayer;

    /// A slot is one of the lists that the layer keeps its entities in.
    [[nodiscard]] virtual entity::EntityList& getSlot(std::size_t slot) = 0;
    [[nodiscard]] static entity::Placement& getPlacement(entity::IEntity& entity) { return entity.m_placement; }
    [[nodiscard]] static std::size_t getSlotOf(const entity::IEntity& entity) { return entity.m_placement.slot; }

    /// Moves the entity to the end of a slot, lets `arrange` order that slot, and then tells the entity.
    void file(const entity::EntityPtr& entity, std::size_t slot, void (*arrange)(entity::EntityList&) = nullptr);
    /// Lets go of entities that have been taken out of their slots. Scripts may run, so the layer must be in order.
    static void dismiss(entity::EntityList entities);

    static void collectAlive(const entity::EntityList& slot, entity::EntityList& entities);
    /// Of equal depths, the one that came first stays.
    static void keepFrontmost(entity::IEntity*& best, entity::IEntity& candidate);

    void writeEntities(io::IStream& stream) const;
    void readEntities(io::IStream& stream);

private:
    /// Without telling the entity. The caller holds a reference.
    void unfile(entity::IEntity& entity);
};

} // namespace kro::scene::layer
