/*
 * Takes one particle through its stages. On entering a stage it draws random values for that stage
 * and for the next, and `advance` blends between the two by age, then moves the offset. The caller
 * passes the same stage list to each call and drops the particle once `advance` returns false.
 */
#include "engine/scene/entity/Particle.h"

#include "engine/time/TimeManager.h"
#include "engine/tools/Random.h"

#include <glm/common.hpp>

namespace kro::scene::entity {
namespace {

float drawFrom(Range<float> range)
{
    return tools::random(range.min, range.max);
}

// The axes are drawn separately, so the results fill a rectangle and not just its diagonal.
vec2f drawFrom(Range<vec2f> range)
{
    return {tools::random(range.min.x, range.max.x), tools::random(range.min.y, range.max.y)};
}

color drawFrom(Range<color> range)
{
    return color::lerp(tools::random(0, 1), range.max, range.min);
}

} // namespace

Particle::Particle(std::span<const ParticleStage> stages, Brush* brush)
{
    if (stages.empty())
        return;
    const ParticleStage& first = stages.front();
    // Has to come before the sprite is set up, which reads the tint and scale drawn here.
    enterStage(stages);
    m_offset = drawFrom(first.spawnOffset);
    m_velocity = drawFrom(first.velocity);

    m_sprite.setBrush(brush);
    m_sprite.setColor(m_values.tint);
    m_sprite.setScale(m_values.scale);
    m_sprite.setRotation(drawFrom(first.rotation));
    m_sprite.setSpinSpeed(drawFrom(first.spin));
}

Particle::Values Particle::drawValues(const ParticleStage& stage)
{
    return {drawFrom(stage.tint), drawFrom(stage.saturation), drawFrom(stage.scale), drawFrom(stage.speedFactor),
            drawFrom(stage.drift)};
}

Particle::Values Particle::blendValues(float progress) const
{
    // The colour call takes the next value before the current one, the reverse of `glm::mix`.
    return {color::lerp(progress, m_nextValues.tint, m_values.tint),
            glm::mix(m_values.saturation, m_nextValues.saturation, progress),
            glm::mix(m_values.scale, m_nextValues.scale, progress),
            glm::mix(m_values.speedFactor, m_nextValues.speedFactor, progress),
            glm::mix(m_values.drift, m_nextValues.drift, progress)};
}

void Particle::enterStage(std::span<const ParticleStage> stages)
{
    m_stageStartSeconds = time::TimeManager::instance().getVirtualSeconds();
    m_stageLifeSeconds = drawFrom(stages[m_stage].lifeSeconds);
    m_values = drawValues(stages[m_stage]);
    // The last stage has no successor; `m_nextValues` then goes stale, and `advance` does not
    // blend.
    if (m_stage + 1 < stages.size())
        m_nextValues = drawValues(stages[m_stage + 1]);
}

bool Particle::advance(std::span<const ParticleStage> stages)
{
    const time::TimeManager& clock = time::TimeManager::instance();
    const float age = clock.getVirtualSeconds() - m_stageStartSeconds;
    // Put this way round, a life of 0 or NaN ends at once.
    const bool staysInStage = m_stageLifeSeconds > 0 && age < m_stageLifeSeconds;
    // At most one stage passes per call, and time overshot is not carried over: with a life of 1
    // s, a frame at age 1.3 s starts the next stage at progress 0.
    if (!staysInStage)
        ++m_stage;
    // Must precede `enterStage`, which indexes the list. It also catches a list that is empty or
    // has become shorter.
    if (m_stage >= stages.size())
        return false;
    if (!staysInStage)
        enterStage(stages);

    // In its last stage the particle keeps the look it has come with.
    Values values = m_values;
    if (m_stage + 1 < stages.size()) {
        values = blendValues(staysInStage ? age / m_stageLifeSeconds : 0);
        m_sprite.setColor(values.tint);
        m_sprite.setSaturation(values.saturation);
        m_sprite.setScale(values.scale);
    }
    // With velocity 10, factor 0.5, drift 2 and a frame of 0.1 s, an axis moves by (5 + 2) * 0.1 =
    // 0.7.
    m_offset += (m_velocity * values.speedFactor + values.drift) * clock.getDelta();
    return true;
}

} // namespace kro::scene::entity
