/*
 * Runs an emission in virtual time. `start` sets the clock of a run, `render` queues a node, and
 * the node's writer, `update`, does the real work while drawing: it ends the run when due, steps
 * and draws the particles, then spawns new ones. An emitter that is not rendered therefore stands
 * still, and catches up on missed spawns only as far as its limits leave room.
 */
#include "engine/scene/entity/ParticleEmitter.h"

#include "engine/render/RenderManager.h"
#include "engine/render/VertexStreams.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/TimeManager.h"
#include "engine/tools/Math.h"
#include "engine/tools/Random.h"

#include <algorithm>

namespace kro::scene::entity {
namespace {

/// Puts an emitter behind the sprites of its depth.
constexpr std::uint32_t kSortArgument = 1;

std::int64_t getNowMs()
{
    return time::TimeManager::instance().getVirtualMilliseconds();
}

// A particle passes through the stages in turn, so their longest lives add up: 1 s and 0.5 s give
// 1500. Negative lives count as 0.
std::int64_t getLongestLifeMs(std::span<const ParticleStage> stages)
{
    std::int64_t sum = 0;
    for (const ParticleStage& stage : stages)
        sum += std::max(tools::toInt32(stage.lifeSeconds.max * tools::kMillisecondsPerSecond), 0);
    return sum;
}

} // namespace

ParticleEmitter::ParticleEmitter()
{
    setFlag(EntityFlag::ReplacedOnMove);
    // The bounding box is a mere point, so a tree could pass the emitter over while its particles
    // are in view.
    setFlag(EntityFlag::StaysAtRoot);
    setFlag(EntityFlag::Active, false);
    // No factory could read it back.
    setFlag(EntityFlag::Stored, false);
    m_node.argument = kSortArgument;
    m_node.setWriter<&ParticleEmitter::update>(*this);
}

void ParticleEmitter::setBrushes(std::span<Brush* const> brushes)
{
    m_brushes = std::vector<BrushHandle>(brushes.begin(), brushes.end());
}

void ParticleEmitter::start(std::uint32_t delayMs)
{
    if (isActive())
        return;
    m_emissionStartMs = getNowMs() + delayMs;
    // One interval back, so that the first particle is due right at the start: with a start at
    // 1100 and an interval of 20 this is 1080.
    m_lastSpawnMs = m_emissionStartMs - getSpawnIntervalMs();
    // Without a delay, a life of 1500 and a duration of 1000 give 500 extra, so the run lasts
    // 1500.
    m_extraDurationMs =
        std::max<std::int64_t>(getLongestLifeMs(m_settings.stages) - m_settings.durationMs, 0) + delayMs;
    m_spawnedTotal = 0;
    if (m_settings.maxTotal != 0)
        m_settings.maxTotal = std::max(m_settings.maxTotal, m_settings.maxLive);
    setActive(true);
}

void ParticleEmitter::render(render::RenderQueue& queue)
{
    const Brush* brush = m_brushes.empty() ? nullptr : m_brushes.front().get();
    m_node.context = render::RenderManager::instance().findContext(material::kSprite);
    m_node.textures.front() = brush ? brush->getTexture() : nullptr;
    m_node.vertexCount = static_cast<std::uint32_t>(m_particles.size() * render::VertexStreams::kQuadVertices);
    m_node.depth = getDepth();
    queue.push(m_node);
}

void ParticleEmitter::update(render::Context& context)
{
    const std::int64_t nowMs = getNowMs();
    if (hasEmissionEnded(nowMs)) {
        setActive(false);
        if (m_settings.removeWhenDone && m_particles.empty()) {
            // The layer's reference may be the last, so nothing may follow. The queue copes with a node that goes.
            kill();
            return;
        }
    }
    // Particles outlive the emission, so they are drawn in an inactive emitter too. Drawing comes
    // before spawning: the dead make room first, and new particles first move and show in the next
    // update.
    drawParticles(context);
    if (isActive())
        spawnDueParticles(nowMs);
}

bool ParticleEmitter::hasEmissionEnded(std::int64_t nowMs) const
{
    if (m_settings.maxTotal != 0 && m_spawnedTotal >= m_settings.maxTotal)
        return true;
    const std::int64_t elapsedMs = nowMs - m_emissionStartMs;
    // `elapsedMs` is negative during the delay. Asking for more than 0 lets an update at the very
    // start still spawn, even if the whole duration is 0.
    return m_settings.durationMs != EmitterSettings::kUnlimitedDuration && elapsedMs > 0 &&
           elapsedMs >= m_settings.durationMs + m_extraDurationMs;
}

void ParticleEmitter::drawParticles(render::Context& context)
{
    const render::ICamera* camera = context.getCamera();
    const vec2f origin = camera ? camera->mirrorIfFlipped(getWorldPosition()) : getWorldPosition();
    // Smoke still rises on a flipped map, so only x turns round.
    const vec2f direction(camera && camera->isFlipped() ? -1 : 1, 1);

    for (std::unique_ptr<Particle>& particle : m_particles) {
        if (particle->advance(m_settings.stages))
            particle->getSprite().drawSimple(context, origin + (m_settings.offset + particle->getOffset()) * direction);
        else
            particle.reset();
    }
    // Dead particles are only nulled in the loop and removed here, which keeps the iteration valid
    // and the rest in order.
    std::erase(m_particles, nullptr);
}

void ParticleEmitter::spawnDueParticles(std::int64_t nowMs)
{
    // Goes negative when the limit has been lowered below the live count, as in 30 - 40; the check
    // of `count` covers that.
    std::int64_t room = getLiveLimit() - std::ssize(m_particles);
    if (m_settings.maxTotal != 0)
        room = std::min(room, m_settings.maxTotal - static_cast<std::int64_t>(m_spawnedTotal));

    const std::int64_t waitedMs = nowMs - m_lastSpawnMs;
    const std::int64_t count = std::min(waitedMs / getSpawnIntervalMs(), room);
    if (count <= 0)
        return;
    // Keeps the remainder: after 50 ms at an interval of 20, two spawn and 10 ms count towards the
    // next. Spawns that found no room are forfeited, but with no room at all the time stays put,
    // so a freed place is filled at once.
    m_lastSpawnMs = nowMs - waitedMs % getSpawnIntervalMs();
    m_spawnedTotal += static_cast<std::uint64_t>(count);
    for (std::int64_t made = 0; made < count; ++made)
        m_particles.push_back(std::make_unique<Particle>(m_settings.stages, pickBrush()));
}

std::uint32_t ParticleEmitter::getLiveLimit() const
{
    return std::min(m_settings.maxLive, kMaxLiveParticles);
}

std::int64_t ParticleEmitter::getSpawnIntervalMs() const
{
    // The interval is a divisor in `spawnDueParticles`, so it must not be 0.
    return std::max<std::int64_t>(m_settings.spawnIntervalMs, 1);
}

Brush* ParticleEmitter::pickBrush() const
{
    if (m_brushes.empty())
        return nullptr;
    return m_brushes[m_brushes.size() == 1 ? 0 : static_cast<std::size_t>(tools::random()) % m_brushes.size()].get();
}

} // namespace kro::scene::entity
