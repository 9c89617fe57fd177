/*
 * Leaves drawing and storage to the sprite, placing it at the entity's world position; only the
 * queued way also passes a depth.
 */
#include "engine/scene/entity/Plane.h"

namespace kro::scene::entity {

Plane::Plane()
{
    setFlag(EntityFlag::ReplacedOnMove);
}

vec2f Plane::getSize() const
{
    const Brush* brush = m_sprite.getBrush();
    return brush ? brush->getOffset() : vec2f(0, 0);
}

void Plane::draw(render::Context& context)
{
    m_sprite.draw(context, getWorldPosition());
}

void Plane::render(render::RenderQueue& queue)
{
    m_sprite.render(queue, getWorldPosition(), getDepth());
}

void Plane::serializeData(io::IStream& stream) const
{
    m_sprite.serialize(stream);
}

bool Plane::deserializeData(io::IStream& stream, Scene* /*scene*/)
{
    m_sprite.deserialize(stream);
    // A plane has no data of its own to reject.
    return true;
}

} // namespace kro::scene::entity
