#pragma once

#include "game/tactical/weather/WeatherSprites.h"

namespace game::tactical {

/// Drops and splashes, kept up around the camera's view.
class Rain {
public:
    /// Replaces the rain by one of three quarters of the density; `update` adds the rest.
    void build(const RainSettings& settings);
    void update(const RainSettings& settings);
    void clear();

    [[nodiscard]] bool isFalling() const { return !m_drops.empty(); }

private:
    void addDrops(const RainSettings& settings, float share);
    /// Returns its sprite, for the caller to fade.
    kro::scene::Sprite& addSplash();

    WeatherSpriteList<RainSprite> m_drops;
    WeatherSpriteList<MirrorPlane> m_splashes;
};

} // namespace game::tactical
