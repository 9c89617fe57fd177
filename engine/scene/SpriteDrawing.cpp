// How a sprite's state becomes a quad.

#include "engine/scene/Sprite.h"
#include "engine/scene/entity/IEntity.h"
#include "engine/tools/Math.h"

#include <cmath>

namespace kro::scene {
namespace {

// Apart, so that the usual way keeps the tint as one number rather than four channels.
[[gnu::noinline]] color darken(color tint, float brightness)
{
    return {tools::toByte(tint.r * brightness), tools::toByte(tint.g * brightness), tools::toByte(tint.b * brightness),
            tint.a};
}

} // namespace

// Here, so that the node's writer calls the sprite's without a call between.
Sprite::Sprite(entity::IEntity* owner) : m_owner(owner)
{
    m_node.vertexCount = render::VertexStreams::kQuadVertices;
    m_node.setWriter<&Sprite::writeVertices>(*this);
}

inline render::Quad::Corners Sprite::makeCorners(vec2f base, vec2f stretch, const Rect& box) const
{
    // The sprite's own axes in the world.
    vec2f right(stretch.x, 0);
    vec2f up(0, stretch.y);
    if (m_rotation != 0) {
        const vec2f direction = tools::toDirection(m_rotation);
        right = direction * stretch.x;
        up = vec2f(-direction.y, direction.x) * stretch.y;
    }

    // Each edge once, and corner by corner rather than in a loop, so that they stay in registers. Every corner still
    // adds up as base + right × x + up × y.
    const vec2f leftEdge = base + right * box.minX;
    const vec2f rightEdge = base + right * box.maxX;
    const vec2f bottom = up * box.minY;
    const vec2f top = up * box.maxY;
    return {leftEdge + top, leftEdge + bottom, rightEdge + bottom, rightEdge + top};
}

// Inline, as they are only asked here.
inline bool Sprite::isMirrored(const render::ICamera* camera) const
{
    const bool followsCamera = !m_flags.hasAny({SpriteFlag::IgnoreCameraFlip, SpriteFlag::KeepUnmirrored});
    return hasFlag(SpriteFlag::MirrorHorizontally) != (followsCamera && camera && camera->isFlipped());
}

inline std::int8_t Sprite::getLevel() const
{
    if (!m_owner || hasFlag(SpriteFlag::IgnoreLevel))
        return render::kNoLevel;
    return static_cast<std::int8_t>(std::int64_t{m_owner->getLevel()} + m_levelOffset);
}

void Sprite::writeVertices(render::Context& context)
{
    // A script may have taken the brush away since the sprite was queued.
    if (!isDrawable())
        return;

    const render::ICamera* camera = context.getCamera();
    const bool isMirroredAcross = isMirrored(camera);
    const bool isMirroredUpward = hasFlag(SpriteFlag::MirrorVertically);
    vec2f base = m_position;
    if (!hasFlag(SpriteFlag::IgnoreOffsets))
        base += vec2f(isMirroredAcross ? -m_offset.x : m_offset.x, m_offset.y + m_verticalOffset);
    const vec2f stretch(isMirroredAcross ? -m_scale : m_scale, isMirroredUpward ? -m_scale : m_scale);

    // Packed, as the compiler would otherwise carry the channels apart and put them together again for the stores.
    std::uint32_t tint = m_color.toPacked();
    if (hasFlag(SpriteFlag::Fading) && !hasFlag(SpriteFlag::IgnoreFade))
        tint = advanceFade().toPacked();
    if (m_levelFade != 0 && camera) {
        const std::int8_t level = getLevel();
        if (camera->getLevel() > level)
            tint = darken(color::fromPacked(tint), 1 - (static_cast<float>(camera->getLevel()) - level) * m_levelFade)
                       .toPacked();
    }

    // The corners come after every call, so that the usual way keeps them in registers until they are written. The
    // highlight, the saturation and the level go only to the shaders that read them, which take the long way.
    render::TextureResource* texture = m_brush->getTexture();
    const render::Outlines* outlines = m_brush->findOutlines(m_frame);
    const auto& [textureRect, box] = m_brush->getParts()[m_frame];
    const render::Quad::Corners corners = makeCorners(base, stretch, box);
    if (!outlines && context.addPlainQuad(corners, textureRect, color::fromPacked(tint), texture)) [[likely]]
        return;
    render::Quad quad{corners, textureRect};
    quad.topColor = quad.bottomColor = color::fromPacked(tint);
    quad.highlight = m_highlight;
    quad.highlightFactor = m_highlightFactor;
    quad.saturation = m_saturation * m_saturationFactor;
    quad.level = getLevel();
    quad.outlines = outlines;
    context.addQuad(quad, texture);
}

void Sprite::writeSimpleVertices(render::Context& context) const
{
    const auto& [textureRect, box] = m_brush->getParts()[m_frame];
    render::Quad quad{makeCorners(m_position, vec2f(m_scale), box), textureRect, m_color, m_color};
    quad.outlines = m_brush->findOutlines(m_frame);
    quad.saturation = m_saturation * m_saturationFactor;
    context.addQuad(quad, m_brush->getTexture());
}

Rect Sprite::getBoundingBox(vec2f position) const
{
    const BrushPart* part = m_brush ? m_brush->getFirstPart() : nullptr;
    if (!part)
        return Rect::around(position, {0, 0});
    const Rect& box = part->geometry;
    return Rect{box.minX * m_scale, box.maxX * m_scale, box.minY * m_scale, box.maxY * m_scale}.movedBy(position +
                                                                                                        m_offset);
}

} // namespace kro::scene
