#pragma once

#include "engine/scene/entity/IEntity.h"
#include "engine/scene/entity/Particle.h"
#include "engine/tools/Hash.h"

#include <limits>
#include <memory>

namespace kro::scene::entity {

/// Any values are safe, and may be changed at any time.
struct EmitterSettings {
    static constexpr std::uint32_t kUnlimitedDuration = std::numeric_limits<std::uint32_t>::max();

    /// The point of emission, from the emitter's world position.
    vec2f offset{0, 0};
    std::vector<ParticleStage> stages;
    std::uint32_t maxLive = 30;
    /// For one run; 0 for no limit.
    std::uint32_t maxTotal = 0;
    /// 0 counts as 1.
    std::uint32_t spawnIntervalMs = 20;
    std::uint32_t durationMs = kUnlimitedDuration;
    /// Kills the emitter once its emission has ended and its last particle has died.
    bool removeWhenDone = false;
};

/// Spawns particles at a steady rate while it is active. They advance only when a render queue draws them.
///
/// It is never stored.
class ParticleEmitter final : public IEntity {
public:
    static constexpr std::uint64_t kClassKey = tools::hashString("ParticleEmitter");
    /// Bounds the memory and time that one emitter can take, whatever `maxLive` says.
    static constexpr std::uint32_t kMaxLiveParticles = 65536;

    ParticleEmitter();

    [[nodiscard]] EmitterSettings& getSettings() { return m_settings; }
    /// Each particle takes one at random. A null brush gives invisible particles.
    void setBrushes(std::span<Brush* const> brushes);

    /// Does nothing while active. The run lasts at least as long as one particle can live, and its total is raised to
    /// at least `maxLive`.
    void start(std::uint32_t delayMs);

    [[nodiscard]] std::size_t getLiveCount() const { return m_particles.size(); }
    /// Since the last start.
    [[nodiscard]] std::uint64_t getSpawnedTotal() const { return m_spawnedTotal; }

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    [[nodiscard]] Rect getBoundingBox() const override { return Rect::around(getPosition(), {0, 0}); }
    [[nodiscard]] vec2f getSize() const override { return {0, 0}; }

    void render(render::RenderQueue& queue) override;

private:
    void update(render::Context& context);
    [[nodiscard]] bool hasEmissionEnded(std::int64_t nowMs) const;
    void drawParticles(render::Context& context);
    void spawnDueParticles(std::int64_t nowMs);

    [[nodiscard]] std::uint32_t getLiveLimit() const;
    [[nodiscard]] std::int64_t getSpawnIntervalMs() const;
    [[nodiscard]] Brush* pickBrush() const;

    EmitterSettings m_settings;
    std::vector<BrushHandle> m_brushes;
    /// Oldest first.
    std::vector<std::unique_ptr<Particle>> m_particles;

    std::uint64_t m_spawnedTotal = 0;
    std::int64_t m_lastSpawnMs = 0;
    std::int64_t m_emissionStartMs = 0;
    /// What `start` has added to the duration of the settings.
    std::int64_t m_extraDurationMs = 0;

    render::RenderNode m_node;
};

} // namespace kro::scene::entity
