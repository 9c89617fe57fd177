#pragma once

#include "game/tactical/effects/TimedSprite.h"

namespace game::tactical {

/// Fades in, holds and fades out, while it drifts across the screen: a flipped camera does not turn the drift.
/// Velocities are in world units per second.
class DriftingSprite : public TimedSprite {
public:
    struct Timing {
        std::uint32_t fadeInMs = 0;
        std::uint32_t holdMs = 0;
        std::uint32_t fadeOutMs = 0;
    };

    void render(kro::render::RenderQueue& queue) final;

protected:
    DriftingSprite(kro::scene::Brush* brush, const Timing& timing);

private:
    [[nodiscard]] virtual kro::vec2f getDrift(float ageSeconds) const = 0;

    Timing m_timing;
    bool m_isFadingOut = false;
};

/// Floats in front of the other effects.
class IconSprite final : public DriftingSprite {
public:
    static constexpr std::uint64_t kClassKey = kro::tools::hashString("TacticalIconSprite");

    IconSprite(kro::scene::Brush* brush, const Timing& timing, kro::vec2f velocity);

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }

private:
    [[nodiscard]] kro::vec2f getDrift(float ageSeconds) const override { return m_velocity * ageSeconds; }

    kro::vec2f m_velocity;
};

/// Changes its drift once, as a blow that lands.
class AttackSprite final : public DriftingSprite {
public:
    static constexpr std::uint64_t kClassKey = kro::tools::hashString("TacticalAttackSprite");

    AttackSprite(kro::scene::Brush* brush, const Timing& timing, kro::vec2f firstVelocity, std::uint32_t switchMs,
                 kro::vec2f secondVelocity);

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }

private:
    [[nodiscard]] kro::vec2f getDrift(float ageSeconds) const override;

    kro::vec2f m_firstVelocity;
    float m_switchSeconds;
    kro::vec2f m_secondVelocity;
};

} // namespace game::tactical
