/*
 * Moves entities out from their rest position and back, blending sprite colours by the same share.
 * An entry keeps what is needed to undo the shake, and update advances it until it is over. The
 * entity is held weakly, so an entry whose entity is gone is dropped with nothing to restore.
 */
#include "game/tactical/entity/Shaker.h"

#include "engine/time/TimeManager.h"
#include "engine/tools/Random.h"

#include <glm/geometric.hpp>

namespace game::tactical {

using namespace kro;

namespace {

struct Timing {
    float outSeconds;
    float backSeconds;
};

/// By ShakeType.
constexpr Timing kTimings[] = {{0.4F, 0.4F}, {0.1F, 0.4F}, {0.2F, 0.35F}};

constexpr vec2f kUpwardAmplitude{7, 7};
constexpr vec2f kDownwardAmplitude{7, 5};
constexpr int kPercent = 100;

// Gives a vector of length 1. Jump ignores the source. Dodge adds a sideways part as long as the
// way itself, so (10, 0) becomes (10, 10) or (10, -10), a diagonal. A source on the entity's own
// tile leaves no direction, and straight down avoids a division by zero.
vec2f chooseDirection(ShakeType type, vec2f away)
{
    if (type == ShakeType::Jump)
        return {0, 1};
    if (type == ShakeType::Dodge) {
        const vec2f left{-away.y, away.x};
        away += tools::random() % kPercent < kPercent / 2 ? left : -left;
    }
    const float length = glm::length(away);
    return length > 0 ? away / length : vec2f(0, -1);
}

float now()
{
    return time::TimeManager::instance().getVirtualSeconds();
}

} // namespace

std::vector<Shaker::ShakeEntry>::iterator Shaker::find(const Entity& entity)
{
    return std::ranges::find(m_shakes, &entity, [](const ShakeEntry& shake) { return shake.entity.get(); });
}

void Shaker::shake(Entity& entity, const Tile& source, ShakeType type, const ShakeLook& look)
{
    // A second shake would take a displaced position for the rest position and blended colours for
    // the originals.
    if (!entity.isOnMap() || find(entity) != m_shakes.end())
        return;
    if (look.changesAnything())
        entity.storeSpriteColorsByMask(look.sprites);

    const vec2f direction = chooseDirection(type, entity.getTile()->getPos() - source.getPos());
    // The type is the index, so the table needs one entry per ShakeType, in the same order.
    const Timing timing = kTimings[static_cast<std::size_t>(type)];
    m_shakes.push_back({.entity = &entity,
                        .startSeconds = now(),
                        .outSeconds = timing.outSeconds,
                        .backSeconds = timing.backSeconds,
                        .restPosition = entity.getPosition(),
                        .peakOffset = direction * (direction.y > 0 ? kUpwardAmplitude : kDownwardAmplitude),
                        .look = look});
}

void Shaker::cancel(const Entity& entity)
{
    if (const auto shake = find(entity); shake != m_shakes.end()) {
        restore(*shake);
        m_shakes.erase(shake);
    }
}

void Shaker::update()
{
    // The entity is tested first because advance dereferences it.
    std::erase_if(m_shakes, [](const ShakeEntry& shake) { return !shake.entity || !advance(shake); });
}

bool Shaker::advance(const ShakeEntry& shake)
{
    // For a dodge, 0.2 s out and 0.35 s back, the share is 0.5 after 0.1 s, 1 after 0.2 s and 0.5
    // again after 0.375 s.
    const float out = (now() - shake.startSeconds) / shake.outSeconds;
    const float back = (now() - (shake.startSeconds + shake.outSeconds)) / shake.backSeconds;
    if (back >= 1) {
        restore(shake);
        return false;
    }

    const float share = out < 1 ? out : 1 - back;
    Entity& entity = *shake.entity.get();
    const ShakeLook& look = shake.look;
    // Computed from the rest position each time, so no error adds up, but a position set by others
    // during the shake is overwritten.
    entity.setPosition(shake.restPosition + shake.peakOffset * share);
    if (look.changesColor())
        entity.colorizeSpritesByMask(look.sprites, look.peak.tint, share);
    if (look.changesHighlight)
        entity.lerpSpriteHighlightsByMask(share, look.peak.highlightFactor, look.sprites, look.peak.highlight);
    if (look.changesSaturation())
        entity.lerpSpriteSaturationsByMask(share, look.peak.saturation, look.sprites);
    return true;
}

void Shaker::restore(const ShakeEntry& shake)
{
    Entity& entity = *shake.entity.get();
    entity.setPosition(shake.restPosition);
    if (shake.look.changesAnything())
        entity.restoreSpriteColorsByMask(shake.look.sprites);
}

} // namespace game::tactical
