#pragma once

#include "game/tactical/effects/TimedSprite.h"
#include "game/tactical/tile/Tile.h"

namespace game::tactical {

/// Flies an arc between two tiles with its top pointing at the target. It ends there, or with either tile.
class ProjectileSprite final : public TimedSprite, public kro::tools::Pooled<ProjectileSprite, 2, 1> {
public:
    static constexpr std::uint64_t kClassKey = kro::tools::hashString("ProjectileSprite");

    ProjectileSprite(kro::scene::Brush* brush, Tile& from, Tile& to, float scale);

    [[nodiscard]] float getFlightSeconds() const { return m_flightSeconds; }

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    void render(kro::render::RenderQueue& queue) override;

private:
    kro::tools::WeakRef<Tile> m_from;
    kro::tools::WeakRef<Tile> m_to;
    float m_flightSeconds;
    bool m_isFadingOut = false;
};

} // namespace game::tactical
