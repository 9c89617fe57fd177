#include "game/tactical/navigation/Hop.h"

#include "engine/time/TimeManager.h"
#include "game/tactical/TacticalScene.h"

#include <glm/geometric.hpp>

namespace game::tactical {

using namespace kro;

namespace {

constexpr float kLiftSeconds = 0.15F;
constexpr float kLandSeconds = 0.25F;
constexpr vec2f kArcStart{0, 40};
constexpr vec2f kArcEnd{0, 50};
/// From a tile to its neighbour in the next column.
constexpr float kTileDistance = 126;

// The arc bulges with its width, up to a limit. Its peak lies three quarters of that above the straight line.
constexpr float kBulgePerWidth = 0.25F;
constexpr float kMaxBulge = 60;
constexpr float kBulgeShape = 3;

/// In the air an entity is drawn over all tiles, and its position is a point of the world.
void setAirborne(Entity& entity, bool isAirborne)
{
    const TacticalScene& map = TacticalScene::instance();
    entity.setFlag(scene::entity::EntityFlag::AbsolutePosition, isAirborne);
    (isAirborne ? map.getEffectsLayer() : map.getActorLayer()).add(&entity);
}

/// A shake would put the entity back where it found it, which may be anywhere in the air.
void stopShaking(Entity& entity)
{
    TacticalScene::instance().getShaker().cancel(entity);
}

} // namespace

bool Hop::isSeen(const Entity& entity, const Tile& target)
{
    return !entity.isHiddenToPlayer() || target.isVisibleForPlayer();
}

Hop::Hop(Entity& entity, Tile& target, std::optional<Fades> fades)
    : m_entity(&entity)
    , m_from(entity.getTile())
    , m_to(&target)
    , m_fades(fades)
{
    begin(Phase::Lift);
}

Entity* Hop::getEntity() const
{
    return findOnMap(m_entity);
}

void Hop::redirect(Tile& target, Fades fades)
{
    m_to = &target;
    m_fades = fades;
}

void Hop::setEntity(Entity& entity)
{
    if (&entity == getEntity())
        return;
    abandon();
    m_entity = &entity;
    setAirborne(entity, m_phase == Phase::Arc);
}

bool Hop::advance()
{
    const EntityPtr entity = getEntity();
    stopShaking(*entity);
    switch (m_phase) {
    case Phase::Lift:
        lift(*entity);
        break;
    case Phase::Arc:
        cross(*entity);
        return m_phase == Phase::Land && isTargetSeen();
    case Phase::Land:
        land(*entity);
        break;
    case Phase::Done:
        break;
    }
    return false;
}

void Hop::abandon()
{
    Entity* entity = getEntity();
    if (!entity || m_phase == Phase::Done)
        return;
    stopShaking(*entity);
    setAirborne(*entity, false);
    entity->setPosition({0, 0});
    if (m_fades && m_phase != Phase::Lift)
        entity->stopSpriteFades();
}

void Hop::lift(Entity& entity)
{
    const float t = getProgress(kLiftSeconds);
    if (t < 1)
        entity.setPosition(kArcStart * t);
    else
        takeOff(entity);
}

void Hop::takeOff(Entity& entity)
{
    if (!m_to.get()->isEmpty())
        m_to = entity.getTile();
    const Tile& from = *m_from.get();
    Tile& to = *m_to.get();

    begin(Phase::Arc);
    setAirborne(entity, true);
    entity.setTilePointer(&to);
    entity.setLevel(to.getLevel());
    entity.setPosition(from.getPos() + kArcStart);

    if (!m_fades || from.isVisibleForPlayer() == to.isVisibleForPlayer())
        return;
    if (to.isVisibleForPlayer())
        entity.fadeIn(m_fades->inMs);
    else
        entity.fadeOut(m_fades->outMs);
}

void Hop::cross(Entity& entity)
{
    // Worked out anew each time, because flipping the camera moves the tiles.
    const vec2f start = m_from.get()->getPos() + kArcStart;
    const vec2f way = m_to.get()->getPos() + kArcEnd - start;
    const float t = getProgress(glm::length(way) / kTileDistance * kSecondsPerTile);
    if (t < 1) {
        const float bulge = std::min(std::abs(way.x) * kBulgePerWidth, kMaxBulge);
        entity.setPosition(start + way * t + vec2f(0, kBulgeShape * bulge * t * (1 - t)));
        return;
    }
    begin(Phase::Land);
    setAirborne(entity, false);
    entity.setPosition(kArcEnd);
}

void Hop::land(Entity& entity)
{
    const float t = getProgress(kLandSeconds);
    entity.setPosition(kArcEnd * (1 - t));
    if (t >= 1)
        begin(Phase::Done);
}

void Hop::begin(Phase phase)
{
    m_phase = phase;
    m_phaseStartSeconds = time::TimeManager::instance().getVirtualSeconds();
}

float Hop::getProgress(float seconds) const
{
    const float elapsed = time::TimeManager::instance().getVirtualSeconds() - m_phaseStartSeconds;
    return elapsed < seconds ? elapsed / seconds : 1;
}

} // namespace game::tactical
