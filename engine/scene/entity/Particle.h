#pragma once

#include "engine/scene/Sprite.h"

namespace kro::scene::entity {

/// Each particle draws its own value from such a range.
template <class Value>
struct Range {
    Value min{};
    Value max{};
};

/// One part of a particle's life. Over it, the particle blends from this stage's values to those of the next.
struct ParticleStage {
    Range<float> lifeSeconds{1, 1};
    Range<color> tint;
    Range<float> saturation{1, 1};
    Range<float> scale{1, 1};
    /// Multiplies the velocity.
    Range<float> speedFactor;
    /// World units per second, on top of the velocity.
    Range<vec2f> drift;

    // These count in the first stage only.
    Range<vec2f> spawnOffset;
    /// World units per second.
    Range<vec2f> velocity;
    /// Degrees.
    Range<float> rotation;
    /// Degrees per second.
    Range<float> spin;
};

/// One sprite on its way through the stages of a ParticleEmitter.
class Particle final : public tools::Pooled<Particle, 0, 200> {
public:
    /// Without a brush it is invisible; without stages it dies at its first step.
    Particle(std::span<const ParticleStage> stages, Brush* brush);

    /// Ages and moves the particle by one frame. False once it has died.
    [[nodiscard]] bool advance(std::span<const ParticleStage> stages);

    /// From the point of emission.
    [[nodiscard]] vec2f getOffset() const { return m_offset; }
    [[nodiscard]] Sprite& getSprite() { return m_sprite; }

private:
    /// What is blended from stage to stage.
    struct Values {
        color tint;
        float saturation = 0;
        float scale = 0;
        float speedFactor = 0;
        vec2f drift{0, 0};
    };

    [[nodiscard]] static Values drawValues(const ParticleStage& stage);
    [[nodiscard]] Values blendValues(float progress) const;
    void enterStage(std::span<const ParticleStage> stages);

    std::size_t m_stage = 0;
    float m_stageStartSeconds = 0;
    float m_stageLifeSeconds = 0;
    Values m_values;
    Values m_nextValues;
    vec2f m_offset{0, 0};
    vec2f m_velocity{0, 0};
    Sprite m_sprite;
};

} // namespace kro::scene::entity
