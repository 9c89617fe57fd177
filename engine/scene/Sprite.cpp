// A sprite's state over time, and the calls that advance it as the sprite is drawn. SpriteDrawing.cpp turns that state
// into a quad.

#include "engine/scene/Sprite.h"

#include "engine/io/IStream.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/entity/IEntity.h"
#include "engine/time/TimeManager.h"
#include "engine/tools/Math.h"
#include "engine/tools/Random.h"

#include <cmath>

namespace kro::scene {
namespace {

std::int64_t getNowMs()
{
    return time::TimeManager::instance().getVirtualMilliseconds();
}

float getNowSeconds()
{
    return time::TimeManager::instance().getVirtualSeconds();
}

} // namespace

void Sprite::setBrush(Brush* brush)
{
    const bool isNew = brush && brush != getBrush();
    // The new reference comes first, so a sheet that both brushes share stays loaded.
    m_brush = brush;
    // A brush keeps its context and texture for life, so a queued node needs them only from here.
    m_node.context = brush ? brush->getContext() : nullptr;
    m_node.textures.front() = brush ? brush->getTexture() : nullptr;
    play();
    if (!hasFlag(SpriteFlag::Animated) || !brush || brush->getFrameCount() < 2)
        stop();
    if (isNew)
        adoptBrush();
}

void Sprite::adoptBrush()
{
    if (render::TextureResource* texture = m_brush->getTexture())
        texture->ensureOnDevice();
    m_loopPauseMs = m_brush->drawLoopPauseMs();
    m_offset = m_brush->getOffset();
    setSpinSpeed(m_brush->getSpinSpeed());
    // Last, because a layer that has no place for the owner any more may let it go.
    if (m_owner)
        m_owner->updateLayerPlacement();
}

void Sprite::setBrushByName(std::string_view name)
{
    setBrush(SceneManager::instance().getBrush(name));
}

void Sprite::setRotation(float degrees)
{
    m_rotation = degrees;
    m_spinTimeSeconds = getNowSeconds();
}

void Sprite::setSpinSpeed(float degreesPerSecond)
{
    m_spinSpeed = degreesPerSecond;
    m_spinTimeSeconds = getNowSeconds();
}

void Sprite::play()
{
    m_flags.clear(SpriteFlag::Finished);
    m_frame = 0;
    m_frameStartMs = getNowMs();
}

void Sprite::finish()
{
    stop();
    if (m_brush && m_brush->getFrameCount() > 0)
        m_frame = static_cast<std::uint32_t>(m_brush->getFrameCount() - 1);
}

void Sprite::spin()
{
    constexpr float kFullTurnDegrees = 360;
    const float rotation = m_rotation + (getNowSeconds() - m_spinTimeSeconds) * m_spinSpeed;
    setRotation(std::abs(rotation) <= kFullTurnDegrees ? rotation : 0);
}

void Sprite::advanceFrames()
{
    const std::int64_t frameTimeMs = std::max<std::int64_t>(m_brush->getFrameTimeMs(), 1);
    const std::int64_t elapsedMs = getNowMs() - m_frameStartMs;
    if (elapsedMs < frameTimeMs)
        return;

    const std::int64_t frameCount = std::ssize(m_brush->getParts());
    if (!hasFlag(SpriteFlag::Animated) || frameCount < 2) {
        stop();
        return;
    }

    const std::int64_t frame = m_frame + elapsedMs / frameTimeMs;
    m_frame = static_cast<std::uint32_t>(frame % frameCount);
    m_frameStartMs += elapsedMs - elapsedMs % frameTimeMs;
    if (frame < frameCount)
        return;
    if (m_brush->hasFlag(BrushFlag::Loop))
        startNextLoop(frameTimeMs);
    else
        finish();
}

void Sprite::startNextLoop(std::int64_t frameTimeMs)
{
    if (m_loopPauseMs != 0) {
        // The pause counts in whole frames, less those that have already gone by.
        const std::int64_t heldFrames = (m_loopPauseMs - m_frame * frameTimeMs) / frameTimeMs;
        if (heldFrames > 0) {
            m_frame = 0;
            m_frameStartMs += heldFrames * frameTimeMs;
        }
    }
    m_loopPauseMs = m_brush->drawLoopPauseMs();

    constexpr float kMinRandomScale = 0.5F;
    if (m_brush->hasFlag(BrushFlag::RandomScale))
        m_scale = tools::random(kMinRandomScale, 1);
}

// Inline: it is the whole of a queued sprite's work in the render step.
inline bool Sprite::prepareDrawing(vec2f position)
{
    if (!isDrawable())
        return false;
    animate();
    m_position = position;
    return true;
}

void Sprite::render(render::RenderQueue& queue, vec2f position, std::int32_t depth)
{
    if (!prepareDrawing(position))
        return;
    // The node has the brush's context and texture from setBrush: writing them here again would dirty a cache line
    // of every sprite in every frame.
    m_node.depth = depth;
    queue.push(m_node);
}

void Sprite::draw(render::Context& context, vec2f position)
{
    if (prepareDrawing(position))
        writeVertices(context);
}

void Sprite::drawSimple(render::Context& context, vec2f position)
{
    if (prepareDrawing(position))
        writeSimpleVertices(context);
}

void Sprite::fade(color target, std::uint32_t milliseconds)
{
    m_fadeTarget = target;
    m_fadeSeconds = tools::toSeconds(milliseconds);
    m_fadeStartSeconds = getNowSeconds();
    m_flags.set(SpriteFlag::Fading);
}

void Sprite::fadeIn(std::uint32_t milliseconds)
{
    fadeAlpha(color::kMax, milliseconds, false);
}

void Sprite::fadeOut(std::uint32_t milliseconds)
{
    fadeAlpha(0, milliseconds, false);
}

void Sprite::fadeOutAndHide(std::uint32_t milliseconds)
{
    fadeAlpha(0, milliseconds, true);
}

void Sprite::fadeAlpha(std::uint8_t alpha, std::uint32_t milliseconds, bool hide)
{
    fade({m_color.r, m_color.g, m_color.b, alpha}, milliseconds);
    m_flags.set(SpriteFlag::HideWhenFaded, hide);
}

bool Sprite::isFading() const
{
    return hasFlag(SpriteFlag::Fading) && getNowSeconds() - m_fadeStartSeconds < m_fadeSeconds;
}

color Sprite::advanceFade()
{
    if (isFading()) {
        const float progress = std::max((getNowSeconds() - m_fadeStartSeconds) / m_fadeSeconds, 0.0F);
        // Not color::lerp: with this, a channel that does not change cannot flicker by a rounding error.
        const auto blend = [progress](float from, float to) { return tools::toByte(from + (to - from) * progress); };
        return {blend(m_color.r, m_fadeTarget.r), blend(m_color.g, m_fadeTarget.g), blend(m_color.b, m_fadeTarget.b),
                blend(m_color.a, m_fadeTarget.a)};
    }
    m_color = m_fadeTarget;
    if (hasFlag(SpriteFlag::HideWhenFaded))
        setVisible(false);
    m_flags.clear({SpriteFlag::Fading, SpriteFlag::HideWhenFaded});
    return m_color;
}

void Sprite::serialize(io::IStream& stream) const
{
    stream.writeU64(m_brush ? m_brush->getId() : 0);
    stream.writeU32(m_flags.getBits());
    stream.writeU32(m_color.toPacked());
    stream.writeFloat(m_scale);
    stream.writeFloat(m_saturation);
    stream.writeFloat(m_levelFade);
    stream.writeI8(m_levelOffset);
}

void Sprite::deserialize(io::IStream& stream)
{
    if (const std::uint64_t brushId = stream.readU64(); brushId != 0)
        setBrush(SceneManager::instance().findBrush(brushId));
    m_flags = SpriteFlags::fromBits(stream.readU32());
    m_color = color::fromPacked(stream.readU32());
    m_scale = stream.readFloat();
    m_saturation = stream.readFloat();
    m_levelFade = stream.readFloat();
    m_levelOffset = stream.readI8();
    // The record has no room for a fade's target, so one that was under way ends at the stored colour.
    m_fadeTarget = m_color;
    m_fadeSeconds = 0;
}

} // namespace kro::scene
