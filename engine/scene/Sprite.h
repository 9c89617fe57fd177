#pragma once

#include "engine/render/RenderQueue.h"
#include "engine/scene/Brush.h"
#include "engine/tools/ObjectPool.h"

#include <string_view>

namespace kro::io {
class IStream;
}

namespace kro::scene {

namespace entity {
class IEntity;
}

/// The values are those of stored sprites.
enum class SpriteFlag : std::uint32_t {
    Visible = 0x1,
    Animated = 0x2,
    Finished = 0x4,
    MirrorHorizontally = 0x400,
    MirrorVertically = 0x800,
    Fading = 0x100000,
    HideWhenFaded = 0x200000,
    // Either of these two keeps a flipped camera from mirroring the picture.
    IgnoreCameraFlip = 0x400000,
    KeepUnmirrored = 0x800000,
    // These three are for pictures outside a scene.
    IgnoreFade = 0x20000000,
    IgnoreOffsets = 0x40000000,
    IgnoreLevel = 0x80000000,
};

using SpriteFlags = tools::Flags<SpriteFlag>;

/// One animated, tinted quad. Entities own sprites and tell them where to appear.
///
/// Frames, spin and fades follow the virtual clock and advance when the sprite is drawn. Any number is safe to set.
class Sprite final : public tools::Trackable, public tools::Pooled<Sprite, 800, 50> {
public:
    /// The owner gives the height level and is re-placed in its layer when the brush changes. It outlives the sprite.
    explicit Sprite(entity::IEntity* owner = nullptr);
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    [[nodiscard]] entity::IEntity* getOwner() const { return m_owner; }
    [[nodiscard]] Brush* getBrush() const { return m_brush.get(); }
    /// Restarts the animation. A new brush also brings its offset and spin speed, and its texture is loaded at once.
    void setBrush(Brush* brush);
    /// An unknown name is logged and leaves the sprite without a brush.
    void setBrushByName(std::string_view name);

    // Drawing. Nothing happens unless the sprite is visible and has a brush with frames.

    [[nodiscard]] bool isDrawable() const { return isVisible() && m_brush && m_brush->getFrameCount() > 0; }
    /// With the brush's material, when the queue is drawn.
    void render(render::RenderQueue& queue, vec2f position, std::int32_t depth);
    /// At once, over what the context has drawn before.
    void draw(render::Context& context, vec2f position);
    /// As a particle: without offsets, mirroring, fade, highlight and level.
    void drawSimple(render::Context& context, vec2f position);

    /// The first frame, scaled, for a sprite at that position; without a frame just the point.
    [[nodiscard]] Rect getBoundingBox(vec2f position) const;

    // Frames.

    void animate()
    {
        if (m_spinSpeed != 0)
            spin();
        if (!isFinished() && m_brush)
            advanceFrames();
    }
    void play();
    void stop() { m_flags.set(SpriteFlag::Finished); }
    /// Stops on the last frame.
    void finish();
    [[nodiscard]] bool isFinished() const { return m_flags.has(SpriteFlag::Finished); }
    [[nodiscard]] std::size_t getFrame() const { return m_frame; }

    // Fades. The colour keeps its value until the first drawing after the fade's end.

    /// Leaves HideWhenFaded as it is.
    void fade(color target, std::uint32_t milliseconds);
    void fadeIn(std::uint32_t milliseconds);
    void fadeOut(std::uint32_t milliseconds);
    void fadeOutAndHide(std::uint32_t milliseconds);
    /// False as soon as the time is up.
    [[nodiscard]] bool isFading() const;

    // Looks.

    [[nodiscard]] SpriteFlags getFlags() const { return m_flags; }
    [[nodiscard]] bool hasFlag(SpriteFlag flag) const { return m_flags.has(flag); }
    void setFlags(SpriteFlags flags, bool on = true) { m_flags.set(flags, on); }
    [[nodiscard]] bool isVisible() const { return hasFlag(SpriteFlag::Visible); }
    void setVisible(bool visible) { setFlags(SpriteFlag::Visible, visible); }
    void setHorizontalFlipping(bool mirrored) { setFlags(SpriteFlag::MirrorHorizontally, mirrored); }

    [[nodiscard]] color getColor() const { return m_color; }
    void setColor(color tint) { m_color = tint; }
    [[nodiscard]] std::int32_t getAlpha() const { return m_color.a; }
    /// Takes the low eight bits.
    void setAlpha(std::int32_t alpha) { m_color.a = static_cast<std::uint8_t>(alpha); }
    [[nodiscard]] color getHighlight() const { return m_highlight; }
    void setHighlight(color highlight) { m_highlight = highlight; }
    [[nodiscard]] float getHighlightFactor() const { return m_highlightFactor; }
    void setHighlightFactor(float factor) { m_highlightFactor = factor; }
    [[nodiscard]] float getSaturation() const { return m_saturation; }
    void setSaturation(float saturation) { m_saturation = saturation; }
    /// Multiplies the saturation; the fog of war uses it.
    [[nodiscard]] float getSaturationFactor() const { return m_saturationFactor; }
    void setSaturationFactor(float factor) { m_saturationFactor = factor; }

    [[nodiscard]] float getScale() const { return m_scale; }
    void setScale(float scale) { m_scale = scale; }
    /// Degrees, counter-clockwise.
    [[nodiscard]] float getRotation() const { return m_rotation; }
    /// A spinning sprite turns on from here and now.
    void setRotation(float degrees);
    [[nodiscard]] float getSpinSpeed() const { return m_spinSpeed; }
    void setSpinSpeed(float degreesPerSecond);

    /// Where it was last drawn.
    [[nodiscard]] vec2f getPosition() const { return m_position; }
    /// Added to the position; its x is mirrored with the picture.
    [[nodiscard]] vec2f getOffset() const { return m_offset; }
    void setOffset(vec2f offset) { m_offset = offset; }
    [[nodiscard]] float getVerticalOffset() const { return m_verticalOffset; }
    void setVerticalOffset(float offset) { m_verticalOffset = offset; }
    /// Added to the owner's level.
    [[nodiscard]] std::int8_t getLevelOffset() const { return m_levelOffset; }
    void setLevelOffset(std::int8_t levels) { m_levelOffset = levels; }
    /// The darkening for each level that the sprite lies below the camera's.
    [[nodiscard]] float getLevelFade() const { return m_levelFade; }
    void setLevelFade(float fade) { m_levelFade = fade; }

    void serialize(io::IStream& stream) const;
    /// A brush that is not registered leaves the sprite without one.
    void deserialize(io::IStream& stream);

private:
    void adoptBrush();
    void spin();
    void advanceFrames();
    void startNextLoop(std::int64_t frameTimeMs);

    /// Animates and places the sprite. False when there is nothing to draw.
    [[nodiscard]] bool prepareDrawing(vec2f position);
    void writeVertices(render::Context& context);
    /// All that writeVertices does: for a sprite that fades or darkens by level, a frame whose outlines are not known
    /// or show in part, and a batch that cannot take the plain quad as it is.
    [[gnu::noinline]] void writeVerticesAnyway(render::Context& context, const render::ICamera* camera);
    void writeSimpleVertices(render::Context& context) const;

    /// Where a frame's geometry goes: the point that it is laid out from, and the scale of each axis, negative where
    /// the picture is mirrored.
    struct Placement {
        vec2f base;
        vec2f stretch;
    };
    [[nodiscard, gnu::always_inline]] Placement place(const render::ICamera* camera) const;
    /// The corners of the frame's geometry `box`.
    [[nodiscard, gnu::always_inline]] render::Quad::Corners makeCorners(const Placement& placement,
                                                                        const Rect& box) const;
    [[nodiscard]] bool isMirrored(const render::ICamera* camera) const;
    /// A running fade tints the quad unless the sprite ignores fades.
    [[nodiscard]] bool isFadeApplied() const;
    [[nodiscard]] std::int8_t getLevel() const;
    /// The colour of the running fade, which ends here when its time is up.
    [[nodiscard]] color advanceFade();
    void fadeAlpha(std::uint8_t alpha, std::uint32_t milliseconds, bool hide);

    // A queue reaches its sprites in the order of depth, all over memory: what writing the quad reads comes first,
    // then what animating reads besides, then the node, so that each of the two passes over a layer's sprites reads
    // as few cache lines as can be.
    SpriteFlags m_flags{SpriteFlag::Visible, SpriteFlag::Animated};
    BrushHandle m_brush;
    entity::IEntity* m_owner;

    vec2f m_position{0, 0};
    vec2f m_offset{0, 0};
    float m_verticalOffset = 0;
    float m_scale = 1;
    float m_rotation = 0;
    float m_spinSpeed = 0;
    float m_spinTimeSeconds = 0;

    color m_color;
    color m_highlight{0, 0, 0, 0};
    float m_highlightFactor = 0;
    float m_saturation = 1;
    float m_saturationFactor = 1;
    float m_levelFade = 0;
    std::uint32_t m_frame = 0;
    std::int8_t m_levelOffset = 0;
    std::uint32_t m_loopPauseMs = 0;
    /// Lies ahead during the pause between two loops.
    std::int64_t m_frameStartMs = 0;

    render::RenderNode m_node;

    color m_fadeTarget{0, 0, 0, 0};
    float m_fadeSeconds = 0;
    float m_fadeStartSeconds = 0;
};

} // namespace kro::scene
