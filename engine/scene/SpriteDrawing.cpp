// How a sprite's state becomes a quad.

#include "engine/scene/Sprite.h"
#include "engine/scene/entity/IEntity.h"
#include "engine/tools/Math.h"

#include <cmath>

namespace kro::scene {
namespace {

color darken(color tint, float brightness)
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

// Inline, as they are only asked here.
inline bool Sprite::isMirrored(const render::ICamera* camera) const
{
    const bool followsCamera = !m_flags.hasAny({SpriteFlag::IgnoreCameraFlip, SpriteFlag::KeepUnmirrored});
    return hasFlag(SpriteFlag::MirrorHorizontally) != (followsCamera && camera && camera->isFlipped());
}

inline Sprite::Placement Sprite::place(const render::ICamera* camera) const
{
    const bool isMirroredAcross = isMirrored(camera);
    const bool isMirroredUpward = hasFlag(SpriteFlag::MirrorVertically);
    vec2f base = m_position;
    if (!hasFlag(SpriteFlag::IgnoreOffsets))
        base += vec2f(isMirroredAcross ? -m_offset.x : m_offset.x, m_offset.y + m_verticalOffset);
    return {base, {isMirroredAcross ? -m_scale : m_scale, isMirroredUpward ? -m_scale : m_scale}};
}

inline render::Quad::Corners Sprite::makeCorners(const Placement& placement, const Rect& box) const
{
    // The sprite's own axes in the world.
    const auto [base, stretch] = placement;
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

inline bool Sprite::isFadeApplied() const
{
    return hasFlag(SpriteFlag::Fading) && !hasFlag(SpriteFlag::IgnoreFade);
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

    // A sprite that neither a fade nor a level fade applies to, with a frame that is known to show whole. This way
    // calls nothing but the library's sine and cosine for a turn beyond a million degrees, so that most of what it
    // computes stays in registers that need not be saved first.
    const render::ICamera* camera = context.getCamera();
    if (!isFadeApplied() && (m_levelFade == 0 || !camera) && m_brush->isKnownWhole(m_frame)) [[likely]] {
        const auto& [textureRect, box] = m_brush->getParts()[m_frame];
        if (context.addPlainQuad(makeCorners(place(camera), box), textureRect, m_color, m_brush->getTexture()))
            [[likely]]
            return;
    }
    writeVerticesAnyway(context, camera);
}

void Sprite::writeVerticesAnyway(render::Context& context, const render::ICamera* camera)
{
    color tint = m_color;
    if (isFadeApplied())
        tint = advanceFade();
    if (m_levelFade != 0 && camera) {
        const std::int8_t level = getLevel();
        if (camera->getLevel() > level)
            tint = darken(tint, 1 - (static_cast<float>(camera->getLevel()) - level) * m_levelFade);
    }

    // The highlight, the saturation and the level go only to the shaders that read them, which take the long way.
    render::TextureResource* texture = m_brush->getTexture();
    const render::Outlines* outlines = m_brush->findOutlines(m_frame);
    const auto& [textureRect, box] = m_brush->getParts()[m_frame];
    const render::Quad::Corners corners = makeCorners(place(camera), box);
    if (!outlines && context.addPlainQuad(corners, textureRect, tint, texture))
        return;
    render::Quad quad{corners, textureRect};
    quad.topColor = quad.bottomColor = tint;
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
    render::Quad quad{makeCorners({m_position, vec2f(m_scale)}, box), textureRect, m_color, m_color};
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
