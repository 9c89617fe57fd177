#pragma once

#include "game/tactical/weather/WeatherSprites.h"

namespace game::tactical {

/// Clouds that drift across the whole map with one wind. Each that leaves downwind is replaced upwind.
class CloudCover {
public:
    /// Replaces the clouds and draws a new wind.
    void build(const CloudSettings& settings);
    void update(const CloudSettings& settings);
    void clear() { killAll(m_clouds); }

private:
    enum class Arrival { AtOnce, FromUpwind };

    void addCloud(const CloudSettings& settings, Arrival arrival);
    [[nodiscard]] kro::scene::Rect getStartArea(CloudType type) const;
    [[nodiscard]] kro::vec2f moveUpwind(kro::vec2f point) const;
    [[nodiscard]] bool hasLeft(kro::vec2f point) const;

    WeatherSpriteList<CloudSprite> m_clouds;
    /// A unit vector.
    kro::vec2f m_wind{};
    kro::scene::Rect m_bounds;
};

} // namespace game::tactical
