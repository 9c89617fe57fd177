/*
 * Gives an entity its place in a tree and in a layer, draws the tree and stores it. A parent holds
 * its children by counted references, while a child points back with a plain pointer. World
 * position, rotation, depth and level are computed on request, by climbing parents as far as the
 * matching relative flag is set. Moves end in finishMove, where a change of layer comes before the
 * hook. Records are written and read depth first, with the same field order on both sides.
 */
#include "engine/scene/entity/IEntity.h"

#include "engine/scene/DamagedStream.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/layer/IEntityLayer.h"
#include "engine/tools/Math.h"

#include <algorithm>
#include <limits>

namespace kro::scene::entity {

namespace {

/// A record counts its children in one byte.
constexpr std::size_t kMaxStoredChildren = std::numeric_limits<std::uint8_t>::max();
/// Records are read recursively, so their nesting needs an end.
constexpr int kMaxStoredGenerations = 64;

/// Adds or takes off at most one turn.
float wrapOnce(float degrees)
{
    // One turn is enough for small steps: 370 becomes 10 and -30 becomes 330, but 800 only becomes
    // 440.
    constexpr float kFullTurn = 360;
    if (degrees > kFullTurn - 1)
        return degrees - kFullTurn;
    return degrees < 0 ? degrees + kFullTurn : degrees;
}

std::int32_t addSaturated(std::int32_t a, std::int32_t b)
{
    return tools::toInt32(static_cast<double>(a) + b);
}

} // namespace

IEntity::IEntity(EntityFlags flags) : m_id(s_nextId++), m_flags(flags)
{
}

IEntity::~IEntity()
{
    m_flags.clear(EntityFlag::Alive);
    // Children with other references live on, and would otherwise climb to a parent that is gone.
    for (const EntityPtr& child : m_children)
        child->m_parent = nullptr;
}

void IEntity::setActive(bool isActive)
{
    if (isActive == hasFlag(EntityFlag::Active))
        return;
    setFlag(EntityFlag::Active, isActive);
    onActiveChanged();
}

void IEntity::kill()
{
    // The flag goes first, so the entity already counts as dead during its removal, which may
    // release the last reference.
    m_flags.clear(EntityFlag::Alive);
    if (layer::IEntityLayer* layer = getLayer())
        layer->remove(*this);
}

const IEntity* IEntity::getParentIf(EntityFlag relation) const
{
    return hasFlag(relation) ? m_parent : nullptr;
}

vec2f IEntity::getWorldPosition() const
{
    // Only positions add up; the parent's rotation does not swing the child around it. A child at
    // (5, 0) below a parent at (100, 20) lies at (105, 20).
    const IEntity* parent = getParentIf(EntityFlag::RelativePosition);
    return parent ? parent->getWorldPosition() + m_position : m_position;
}

void IEntity::setPosition(vec2f position)
{
    m_position = position;
    // With a relative depth, m_depth is an offset to the parent's and must not be replaced by y.
    if (hasFlag(EntityFlag::DepthFollowsY) && !getParentIf(EntityFlag::RelativeDepth))
        m_depth = tools::toInt32(position.y);
    finishMove(hasFlag(EntityFlag::ReplacedOnMove));
}

void IEntity::move(vec2f delta)
{
    m_position += delta;
    finishMove(true);
}

void IEntity::finishMove(bool updatesPlacement)
{
    // The layer's reference may be the only one. An entity without a layer may have none at all yet.
    const EntityPtr pin = getLayer() ? this : nullptr;
    if (updatesPlacement)
        updateLayerPlacement();
    onPositionChanged();
}

float IEntity::getWorldRotation() const
{
    const IEntity* parent = getParentIf(EntityFlag::RelativePosition);
    return parent ? wrapOnce(parent->getWorldRotation() + m_rotation) : m_rotation;
}

void IEntity::rotate(float degrees)
{
    m_rotation = wrapOnce(m_rotation + degrees);
}

std::int32_t IEntity::getDepth() const
{
    const IEntity* parent = getParentIf(EntityFlag::RelativeDepth);
    return parent ? addSaturated(m_depth, parent->getDepth()) : m_depth;
}

std::int32_t IEntity::getLevel() const
{
    const IEntity* parent = getParentIf(EntityFlag::RelativeLevel);
    return parent ? addSaturated(m_level, parent->getLevel()) : m_level;
}

void IEntity::setLevel(std::int32_t level)
{
    m_level = level;
    onLevelChanged();
}

void IEntity::addChild(EntityPtr child)
{
    // The walk starts at this entity, so it refuses the entity itself as well as its ancestors. A
    // cycle would make the climbs through the parents endless.
    for (const IEntity* ancestor = this; ancestor; ancestor = ancestor->m_parent) {
        if (child == ancestor)
            return;
    }
    // The parameter's own reference keeps the child alive while its layer and former parent let
    // go. A child that is already here moves to the end of the list.
    if (layer::IEntityLayer* layer = child->getLayer())
        layer->remove(*child);
    if (child->m_parent)
        std::erase(child->m_parent->m_children, child);
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

void IEntity::updateLayerPlacement()
{
    layer::IEntityLayer* layer = getLayer();
    // An entity that still fits stays; otherwise it is offered a new place from the root, and only
    // a refusal removes it.
    if (layer && !layer->fits(*this) && !layer->addFromRoot(this))
        layer->remove(*this);
}

template <class Target>
void IEntity::showRecursive(void (IEntity::*show)(Target&), Target& target)
{
    if (!hasFlag(EntityFlag::Rendered))
        return;
    (this->*show)(target);
    if (!hasFlag(EntityFlag::RendersChildren))
        return;

    // Children may leave meanwhile, and those that join wait for the next frame.
    for (std::size_t i = 0, count = m_children.size(); i < std::min(count, m_children.size()); ++i) {
        const EntityPtr child = m_children[i];
        child->showRecursive(show, target);
    }
}

void IEntity::drawRecursive(render::Context& context)
{
    showRecursive(&IEntity::draw, context);
}

void IEntity::renderRecursive(render::RenderQueue& queue)
{
    showRecursive(&IEntity::render, queue);
}

void IEntity::serialize(io::IStream& stream) const
{
    if (isStorable())
        writeRecord(stream, 0);
}

void IEntity::writeRecord(io::IStream& stream, int generation) const
{
    stream.writeU32(m_id);
    stream.writeFloat(m_position.x);
    stream.writeFloat(m_position.y);
    stream.writeI32(m_depth);
    stream.writeI32(m_level);
    stream.writeFloat(m_rotation);
    stream.writeU32(m_flags.getBits());

    EntityList children;
    // A record at generation 64 claims no children, so the reader's limit never rejects what is
    // written here.
    if (hasFlag(EntityFlag::StoresChildren) && generation < kMaxStoredGenerations) {
        for (const EntityPtr& child : m_children) {
            if (child->isStorable() && children.size() < kMaxStoredChildren)
                children.push_back(child);
        }
    }
    stream.writeU8(static_cast<std::uint8_t>(children.size()));
    for (const EntityPtr& child : children) {
        stream.writeU64(child->getClassKey());
        child->writeRecord(stream, generation + 1);
    }
    serializeData(stream);
}

bool IEntity::deserialize(io::IStream& stream, Scene* scene)
{
    return readRecord(stream, scene, 0);
}

bool IEntity::readRecord(io::IStream& stream, Scene* scene, int generation)
{
    m_id = stream.readU32();
    m_position.x = stream.readFloat();
    m_position.y = stream.readFloat();
    m_depth = stream.readI32();
    m_level = stream.readI32();
    m_rotation = stream.readFloat();
    m_flags = EntityFlags::fromBits(stream.readU32());
    const int childCount = stream.readU8();
    requireIntact(stream);
    if (childCount > 0 && generation >= kMaxStoredGenerations)
        throw DamagedStream("entities are nested too deeply");

    // Needs the flags and, for a child, the parent in place: a depth that follows y is computed
    // anew here, over the stored one.
    setPosition(m_position);
    setRotation(m_rotation);
    // New entities must not get a stored id: reading 500 while the next is 20 makes the next 501.
    s_nextId = std::max(s_nextId, m_id + 1);

    for (int i = 0; i < childCount; ++i) {
        const EntityPtr child = createStored(stream);
        addChild(child);
        child->readRecord(stream, scene, generation + 1);
    }
    const bool isAccepted = deserializeData(stream, scene);
    requireIntact(stream);
    return isAccepted;
}

EntityPtr IEntity::createStored(io::IStream& stream)
{
    const std::uint64_t classKey = stream.readU64();
    // A key cut short must not reach the factories, where an unknown one is a critical error.
    requireIntact(stream);
    return SceneManager::instance().createEntity(classKey);
}

} // namespace kro::scene::entity
