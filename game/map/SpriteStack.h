#pragma once

#include "engine/scene/Sprite.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kro::io {
class IStream;
}

namespace game {

/// Bit i selects sprite i of a stack; sprites 32 places apart share a bit.
using SpriteMask = std::uint32_t;

/// The colours of a sprite that can be stored and put back.
struct SpriteLook {
    kro::color tint;
    kro::color highlight{0, 0, 0, 0};
    float highlightFactor = 0;
    float saturation = 1;
};

/// When a sprite turns translucent so as not to hide what lies behind it.
struct SpriteOcclusion {
    /// How many tiles behind it count, up to three; with 0 it never does.
    std::int32_t mode = 0;
    /// How many levels higher the nearest of them may lie.
    std::int32_t maximum = 0;
    std::int32_t minimum = 0;
};

struct EntitySpriteEntry {
    std::unique_ptr<kro::scene::Sprite> sprite;
    std::string id;
    /// Only these take part in storing, restoring, tinting and fading.
    bool isColorable = true;
    SpriteOcclusion occlusion;
    SpriteLook stored;
    kro::vec2f offset{};
};

/// The named sprites of an entity, each drawn over those added before it. An unknown id is ignored unless said
/// otherwise. Nothing here runs a script.
class SpriteStack {
public:
    struct Rules {
        std::string_view logTag;
        /// Whether highlights are stored and restored with the colours.
        bool storesHighlights = false;
    };

    /// An id that is taken is logged, and gives the sprite that has it.
    kro::scene::Sprite& addSprite(std::string_view id);
    /// Null, after a warning, for an unknown id.
    [[nodiscard]] kro::scene::Sprite* getSprite(std::string_view id);
    [[nodiscard]] bool hasSprite(std::string_view id) { return findEntry(id) != nullptr; }
    void removeSprite(std::string_view id);
    void clearSprites() { m_entries.clear(); }

    /// Zero, after a warning, for an unknown id.
    [[nodiscard]] kro::vec2f getSpriteOffset(std::string_view id);
    void setSpriteOffset(std::string_view id, kro::vec2f offset);
    /// Sets the offset to where a slide on the virtual clock is now. True once the slide is over.
    bool moveSpriteOffset(std::string_view id, kro::vec2f from, kro::vec2f to, float seconds, float startSeconds);

    void setSpriteColorization(std::string_view id, bool isColorable);
    [[nodiscard]] bool isStoringColor() const { return m_isStoringColor; }
    void storeSpriteColors();
    /// Does nothing unless colours are being stored, and ends that.
    void restoreSpriteColors() { restoreSpriteColorsByMask(kAllSprites); }

    void fadeTo(kro::color target, std::uint32_t milliseconds);
    void fadeToStoredColors(std::uint32_t milliseconds);
    void fadeIn(std::uint32_t milliseconds);
    void fadeOut(std::uint32_t milliseconds);
    /// Leaves the sprites opaque.
    void stopSpriteFades();

    [[nodiscard]] SpriteMask getSpriteMask(std::span<const std::string> ids) const;
    /// Colour and saturation only, so that restoring takes away any highlight that came since `storeSpriteColors`.
    void storeSpriteColorsByMask(SpriteMask mask);
    void restoreSpriteColorsByMask(SpriteMask mask);
    // These three go from the stored value at t = 0 to the given one at t = 1.
    void colorizeSpritesByMask(SpriteMask mask, kro::color tint, float t);
    void lerpSpriteHighlightsByMask(float t, float factor, SpriteMask mask, kro::color highlight);
    void lerpSpriteSaturationsByMask(float t, float saturation, SpriteMask mask);

    /// The largest width and the largest height among the sprites that show.
    [[nodiscard]] kro::vec2i getMaxSpriteSize() const;
    /// Draws a portrait around the origin: without offsets, fog, fades or passing tints.
    void renderToContext(kro::render::Context& context);

    /// Null for an unknown id. Good until a sprite is added or removed.
    [[nodiscard]] EntitySpriteEntry* findEntry(std::string_view id);

protected:
    SpriteStack(kro::scene::entity::IEntity& owner, const Rules& rules) : m_owner(owner), m_rules(rules) {}
    ~SpriteStack() = default;

    [[nodiscard]] std::span<EntitySpriteEntry> getEntries() { return m_entries; }
    void queueSprites(kro::render::RenderQueue& queue, kro::vec2f position, std::int32_t depth);

    /// Throws for more sprites than the record's one-byte count can tell.
    void writeSprites(kro::io::IStream& stream) const;
    /// Appends them. False when the stream ends too early.
    bool readSprites(kro::io::IStream& stream);

private:
    static constexpr SpriteMask kAllSprites = ~SpriteMask{0};

    kro::scene::Sprite& appendSprite(std::string id);
    [[nodiscard]] EntitySpriteEntry* getEntry(std::string_view id);

    template <class Action>
    void forEachColorable(SpriteMask mask, Action action);

    kro::scene::entity::IEntity& m_owner;
    Rules m_rules;
    std::vector<EntitySpriteEntry> m_entries;
    bool m_isStoringColor = false;
};

} // namespace game
