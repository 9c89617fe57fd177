/*
 * Keeps an entity's named sprites in the order they were added and applies colour, fade and offset
 * changes to them. Changes to many sprites go through forEachColorable, which picks them by mask
 * bit and passes each one's stored look along. Storing fills those looks and sets one flag for the
 * whole stack; the blending functions start from them, and restoring writes them back and clears
 * the flag. Drawing goes either into the map's render queue or, as a portrait, straight into a
 * context.
 */
#include "game/map/SpriteStack.h"

#include "engine/io/IStream.h"
#include "engine/time/TimeManager.h"
#include "engine/tools/Exception.h"
#include "engine/tools/Log.h"
#include "engine/tools/Math.h"

#include <glm/common.hpp>

#include <algorithm>
#include <limits>

namespace game {

using namespace kro;
using scene::SpriteFlag;

namespace {

/// An entity stands on its tile, so it reaches into the level above.
constexpr std::int8_t kLevelOffset = 1;
constexpr float kDarkeningPerLevel = 0.1F;

constexpr scene::SpriteFlags kPortraitFlags{SpriteFlag::IgnoreFade, SpriteFlag::IgnoreOffsets, SpriteFlag::IgnoreLevel};

SpriteMask getMaskBit(std::size_t index)
{
    // The remainder is taken before the shift, so sprite 33 gets 33 % 32 = 1 and shares bit 1 with
    // sprite 1. A shift by 32 or more would be undefined.
    return SpriteMask{1} << index % std::numeric_limits<SpriteMask>::digits;
}

SpriteLook getLook(const scene::Sprite& sprite)
{
    return {sprite.getColor(), sprite.getHighlight(), sprite.getHighlightFactor(), sprite.getSaturation()};
}

void setLook(scene::Sprite& sprite, const SpriteLook& look, bool withHighlight)
{
    sprite.setColor(look.tint);
    sprite.setSaturation(look.saturation);
    if (withHighlight) {
        sprite.setHighlight(look.highlight);
        sprite.setHighlightFactor(look.highlightFactor);
    }
}

} // namespace

// The bit belongs to a sprite's place in the stack, hence the loop by index. A sprite that is not
// colorable is passed over whatever the mask says.
template <class Action>
void SpriteStack::forEachColorable(SpriteMask mask, Action action)
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].isColorable && (mask & getMaskBit(i)) != 0)
            action(*m_entries[i].sprite, m_entries[i].stored);
    }
}

EntitySpriteEntry* SpriteStack::findEntry(std::string_view id)
{
    const auto entry = std::ranges::find(m_entries, id, &EntitySpriteEntry::id);
    return entry == m_entries.end() ? nullptr : &*entry;
}

EntitySpriteEntry* SpriteStack::getEntry(std::string_view id)
{
    EntitySpriteEntry* entry = findEntry(id);
    if (!entry)
        tools::logWarning(m_rules.logTag, "Could not get Sprite with ID \"", id, "\", because it does not exist.");
    return entry;
}

// Does not look for a taken id; addSprite does that first. Each sprite has its own heap
// allocation, so a reference to it stays good when the vector grows, while a pointer to its entry
// does not.
scene::Sprite& SpriteStack::appendSprite(std::string id)
{
    m_entries.push_back({.sprite = std::make_unique<scene::Sprite>(&m_owner), .id = std::move(id)});
    return *m_entries.back().sprite;
}

scene::Sprite& SpriteStack::addSprite(std::string_view id)
{
    if (EntitySpriteEntry* entry = findEntry(id)) {
        tools::logWarning(m_rules.logTag, "Could not add Sprite with ID \"", id, "\", because it already exists.");
        return *entry->sprite;
    }
    scene::Sprite& sprite = appendSprite(std::string(id));
    sprite.setLevelOffset(kLevelOffset);
    sprite.setLevelFade(kDarkeningPerLevel);
    return sprite;
}

scene::Sprite* SpriteStack::getSprite(std::string_view id)
{
    EntitySpriteEntry* entry = getEntry(id);
    return entry ? entry->sprite.get() : nullptr;
}

void SpriteStack::removeSprite(std::string_view id)
{
    // The sprites behind the removed one move down a place, so a mask made earlier no longer fits:
    // after sprite 1 goes, the former sprite 2 answers to bit 1.
    if (EntitySpriteEntry* entry = findEntry(id))
        m_entries.erase(m_entries.begin() + (entry - m_entries.data()));
}

vec2f SpriteStack::getSpriteOffset(std::string_view id)
{
    const EntitySpriteEntry* entry = getEntry(id);
    return entry ? entry->offset : vec2f(0, 0);
}

void SpriteStack::setSpriteOffset(std::string_view id, vec2f offset)
{
    if (EntitySpriteEntry* entry = findEntry(id))
        entry->offset = offset;
}

bool SpriteStack::moveSpriteOffset(std::string_view id, vec2f from, vec2f to, float seconds, float startSeconds)
{
    EntitySpriteEntry* entry = findEntry(id);
    // An unknown id counts as over, so a script that polls for the end does not wait for a sprite
    // that is gone.
    if (!entry)
        return true;
    // A slide of 2 seconds that began at 5 has t = 0.25 at 5.5, so going from (0, 0) to (10, 0) it
    // stands at (2.5, 0). From 7 on, the offset is exactly the target. With a duration of zero, t
    // is not used.
    const float t = (time::TimeManager::instance().getVirtualSeconds() - startSeconds) / seconds;
    // Scripts call until the answer is true, so a slide without a duration must not run for ever.
    const bool isRunning = seconds > 0 && t < 1;
    entry->offset = isRunning ? from + (to - from) * t : to;
    return !isRunning;
}

void SpriteStack::setSpriteColorization(std::string_view id, bool isColorable)
{
    if (EntitySpriteEntry* entry = findEntry(id))
        entry->isColorable = isColorable;
}

void SpriteStack::storeSpriteColors()
{
    forEachColorable(kAllSprites, [](scene::Sprite& sprite, SpriteLook& stored) { stored = getLook(sprite); });
    m_isStoringColor = true;
}

void SpriteStack::fadeTo(color target, std::uint32_t milliseconds)
{
    forEachColorable(kAllSprites, [&](scene::Sprite& sprite, SpriteLook&) { sprite.fade(target, milliseconds); });
}

// Heads for the stored tint alone. Saturation, highlights and the storing flag stay as they are,
// so a restore can still follow.
void SpriteStack::fadeToStoredColors(std::uint32_t milliseconds)
{
    forEachColorable(kAllSprites,
                     [&](scene::Sprite& sprite, SpriteLook& stored) { sprite.fade(stored.tint, milliseconds); });
}

void SpriteStack::fadeIn(std::uint32_t milliseconds)
{
    forEachColorable(kAllSprites, [&](scene::Sprite& sprite, SpriteLook&) { sprite.fadeIn(milliseconds); });
}

void SpriteStack::fadeOut(std::uint32_t milliseconds)
{
    forEachColorable(kAllSprites, [&](scene::Sprite& sprite, SpriteLook&) { sprite.fadeOut(milliseconds); });
}

void SpriteStack::stopSpriteFades()
{
    forEachColorable(kAllSprites, [](scene::Sprite& sprite, SpriteLook&) {
        // Both flags go together with the fade. The alpha is set afterwards because a fade that is
        // cut short leaves it somewhere in between.
        sprite.setFlags({SpriteFlag::Fading, SpriteFlag::HideWhenFaded}, false);
        sprite.setAlpha(color::kMax);
    });
}

// For the stack a, b, c, the ids a and c give the bits 1 and 4, so the mask is 5. Ids that are not
// in the stack add nothing.
SpriteMask SpriteStack::getSpriteMask(std::span<const std::string> ids) const
{
    SpriteMask mask = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (std::ranges::find(ids, m_entries[i].id) != ids.end())
            mask |= getMaskBit(i);
    }
    return mask;
}

void SpriteStack::storeSpriteColorsByMask(SpriteMask mask)
{
    forEachColorable(mask, [](scene::Sprite& sprite, SpriteLook& stored) {
        stored.tint = sprite.getColor();
        stored.saturation = sprite.getSaturation();
    });
    m_isStoringColor = true;
}

void SpriteStack::restoreSpriteColorsByMask(SpriteMask mask)
{
    // The flag covers the whole stack, so a restore with a partial mask ends the storing for the
    // other sprites too, and a second restore does nothing.
    if (!std::exchange(m_isStoringColor, false))
        return;
    forEachColorable(
        mask, [this](scene::Sprite& sprite, SpriteLook& stored) { setLook(sprite, stored, m_rules.storesHighlights); });
}

// Blends from the stored tint and not from the current one, so calling it every frame with a
// growing t does not pile up.
void SpriteStack::colorizeSpritesByMask(SpriteMask mask, color tint, float t)
{
    forEachColorable(
        mask, [&](scene::Sprite& sprite, SpriteLook& stored) { sprite.setColor(color::lerp(t, tint, stored.tint)); });
}

void SpriteStack::lerpSpriteHighlightsByMask(float t, float factor, SpriteMask mask, color highlight)
{
    forEachColorable(mask, [&](scene::Sprite& sprite, SpriteLook& stored) {
        sprite.setHighlight(highlight);
        // The highlight colour applies at once and only its strength is blended: a stored factor
        // of 0.2 and a given one of 1 make 0.6 at t = 0.5.
        sprite.setHighlightFactor(glm::mix(stored.highlightFactor, factor, t));
    });
}

void SpriteStack::lerpSpriteSaturationsByMask(float t, float saturation, SpriteMask mask)
{
    forEachColorable(mask, [&](scene::Sprite& sprite, SpriteLook& stored) {
        sprite.setSaturation(glm::mix(stored.saturation, saturation, t));
    });
}

vec2i SpriteStack::getMaxSpriteSize() const
{
    vec2i size{0, 0};
    for (const EntitySpriteEntry& entry : m_entries) {
        if (entry.sprite->isDrawable())
            size = glm::max(size, entry.sprite->getBrush()->getImageSize());
    }
    return size;
}

void SpriteStack::renderToContext(render::Context& context)
{
    for (const EntitySpriteEntry& entry : m_entries) {
        scene::Sprite& sprite = *entry.sprite;
        // The portrait changes the live sprites, so their look is kept here and put back after the
        // draw, highlights included whatever the rules say. In between, a colorable sprite shows
        // its stored look while colours are being stored, and otherwise its current one at full
        // alpha.
        const SpriteLook onTheMap = getLook(sprite);
        if (entry.isColorable && m_isStoringColor)
            setLook(sprite, entry.stored, m_rules.storesHighlights);
        else if (entry.isColorable)
            sprite.setAlpha(color::kMax);

        sprite.setSaturationFactor(1);
        sprite.setFlags(kPortraitFlags);
        sprite.draw(context, {0, 0});
        sprite.setFlags(kPortraitFlags, false);
        setLook(sprite, onTheMap, true);
    }
}

void SpriteStack::queueSprites(render::RenderQueue& queue, vec2f position, std::int32_t depth)
{
    // Each sprite gets a depth one lower than the one before: 10, 9, 8 for three sprites at depth
    // 10. A double can count below the smallest 32-bit integer, where an integer would overflow.
    double spriteDepth = depth;
    for (const EntitySpriteEntry& entry : m_entries) {
        entry.sprite->setSaturationFactor(1);
        entry.sprite->render(queue, position + entry.offset, tools::toInt32(spriteDepth--));
    }
}

void SpriteStack::writeSprites(io::IStream& stream) const
{
    // 256 sprites would be written as a count of 0, and a reader would take the sprite data for
    // whatever follows the record. Offsets, stored looks and the colorable and occlusion settings
    // are not written, so sprites read back have the defaults for these.
    if (m_entries.size() > std::numeric_limits<std::uint8_t>::max())
        throw tools::Exception(std::string(m_rules.logTag), "Failed to store entity. Reason: Too many sprites.");
    stream.writeU8(static_cast<std::uint8_t>(m_entries.size()));
    for (const EntitySpriteEntry& entry : m_entries) {
        stream.writeString(entry.id);
        entry.sprite->serialize(stream);
    }
}

bool SpriteStack::readSprites(io::IStream& stream)
{
    // Reads id and sprite data in the order writeSprites wrote them. When the stream fails, the
    // loop stops and the sprites appended so far stay in the stack.
    for (int count = stream.readU8(); count > 0 && !stream.hasFailed(); --count)
        appendSprite(stream.readString()).deserialize(stream);
    return !stream.hasFailed();
}

} // namespace game
