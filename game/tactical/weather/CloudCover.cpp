/*
 * Draws a number of clouds once and keeps that number over the map while a shared wind carries
 * them. Building picks the wind and the bounds first, since placing a cloud and telling when it
 * has left both depend on them. Each update moves the clouds and then adds one for each that is
 * gone, so the number stays as built even if the settings change later.
 */
#include "game/tactical/weather/CloudCover.h"

#include "engine/scene/SceneManager.h"
#include "engine/time/TimeManager.h"
#include "engine/tools/Random.h"
#include "game/tactical/TacticalScene.h"

#include <glm/geometric.hpp>

namespace game::tactical {

using namespace kro;
using scene::Rect;

namespace {

/// How far beyond the map clouds live, in world units.
constexpr float kMargin = 1600;

/// Between the centres of the corner tiles, which a flipped camera swaps.
Rect getMapArea()
{
    const TacticalScene& map = TacticalScene::instance();
    const auto corner = [&map](vec2i coords) { return Rect::around(map.tileToWorld(coords), {0, 0}); };
    return corner({0, 0}).joinedWith(corner(map.getFarCorner()));
}

vec2f drawWind()
{
    constexpr int kSteps = 1000;
    vec2f wind{};
    // A zero vector has no direction and normalizing it would divide by zero, so it is drawn
    // again. A draw of (300, -400) becomes (0.6, -0.8).
    while (wind == vec2f{}) {
        wind.y = static_cast<float>(tools::randomInteger(-kSteps, kSteps));
        wind.x = static_cast<float>(tools::randomInteger(-kSteps, kSteps));
    }
    return glm::normalize(wind);
}

std::string_view drawBrushName(CloudType type)
{
    if (type != CloudType::Default)
        return "foggy_weather_01";
    return tools::random() % 2 == 1 ? "cloud_02" : "cloud_01";
}

} // namespace

void CloudCover::build(const CloudSettings& settings)
{
    clear();
    const std::int32_t count = drawCount(settings.minClouds, settings.maxClouds);
    m_wind = drawWind();
    m_bounds = getMapArea().grownBy(vec2f(kMargin));
    for (std::int32_t i = 0; i < count; ++i)
        addCloud(settings, Arrival::AtOnce);
}

void CloudCover::update(const CloudSettings& settings)
{
    const float seconds = time::TimeManager::instance().getDelta();
    for (const auto& cloud : m_clouds)
        cloud->setPosition(cloud->getPosition() + m_wind * cloud->getSpeed() * seconds);

    // The count includes clouds that something else has killed, since `killIf` erases whatever is
    // no longer alive.
    const std::size_t gone =
        killIf(m_clouds, [this](const CloudSprite& cloud) { return hasLeft(cloud.getPosition()); });
    for (std::size_t i = 0; i < gone; ++i)
        addCloud(settings, Arrival::FromUpwind);
}

void CloudCover::addCloud(const CloudSettings& settings, Arrival arrival)
{
    const auto type = static_cast<CloudType>(settings.type);
    scene::Brush* brush = scene::SceneManager::instance().getBrush(drawBrushName(type));
    const vec2f start = drawPoint(getStartArea(type));

    CloudSprite& cloud = *m_clouds.emplace_back(
        tools::makeIntrusive<CloudSprite>(brush, tools::random(settings.minVelocity, settings.maxVelocity)));
    drawLooks(cloud.getSprite(), settings);
    showWeatherSprite(cloud, arrival == Arrival::FromUpwind ? moveUpwind(start) : start);
}

Rect CloudCover::getStartArea(CloudType type) const
{
    const Rect area = getMapArea();
    if (type == CloudType::StaticFog)
        return area;
    // Widens the area against the wind on both axes: a wind of (0.6, -0.8) adds the area moved by
    // (-1600, 1600).
    return area.joinedWith(area.movedBy({m_wind.x >= 0 ? -kMargin : kMargin, m_wind.y >= 0 ? -kMargin : kMargin}));
}

vec2f CloudCover::moveUpwind(vec2f point) const
{
    const vec2f corner{m_wind.x > 0 ? m_bounds.minX : m_bounds.maxX, m_wind.y > 0 ? m_bounds.minY : m_bounds.maxY};
    // Measures how far the point lies from the upwind corner, weighted by the wind on each axis;
    // the larger value sets the way back. With wind (1, 0) and a left edge at 0, a point at x =
    // 1000 returns to x = 0.
    const vec2f way = (point - corner) * m_wind;
    return point - m_wind * std::max(std::abs(way.x), std::abs(way.y));
}

bool CloudCover::hasLeft(vec2f point) const
{
    // Only downwind edges count, because a new cloud may start beyond an upwind one. A wind
    // component of zero checks both edges of its axis.
    return (m_wind.x <= 0 && point.x < m_bounds.minX) || (m_wind.x >= 0 && point.x > m_bounds.maxX) ||
           (m_wind.y <= 0 && point.y < m_bounds.minY) || (m_wind.y >= 0 && point.y > m_bounds.maxY);
}

} // namespace game::tactical
