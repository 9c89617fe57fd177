/*
 * Makes the sprites for clouds, drops and splashes and draws the random values that set them
 * apart. A drop tracks its own age and moves itself once per update, while a cloud only holds its
 * speed for others to move it. Sprites enter the effects layer through one function, which gives
 * them all the same depth.
 */
#include "game/tactical/weather/WeatherSprites.h"

#include "engine/render/Context.h"
#include "engine/time/TimeManager.h"
#include "engine/tools/Math.h"
#include "engine/tools/Random.h"
#include "game/tactical/TacticalScene.h"
#include "game/tactical/effects/TimedSprite.h"

namespace game::tactical {

using namespace kro;

namespace {

constexpr std::int32_t kWeatherDepth = -100;
constexpr float kMaxCloudDegrees = 359;

// Shares of the speed for each axis, not unit vectors: at speed 1000 a drop moves 300 to the left
// and 700 down per second.
constexpr vec2f kFall{-0.3F, -0.7F};
constexpr vec2f kSlantedFall{-0.36F, -0.64F};
constexpr int kSlantedPercent = 15;

constexpr std::uint32_t kDropFadeInMs = 500;
constexpr std::uint32_t kDropFadeOutAgeMs = 600;
constexpr int kMinDropLifeMs = 1800;
constexpr int kMaxDropLifeMs = 2600;

} // namespace

CloudSprite::CloudSprite(scene::Brush* brush, float speed) : m_speed(speed)
{
    getSprite().setBrush(brush);
    getSprite().setRotation(tools::random(0, kMaxCloudDegrees));
}

RainSprite::RainSprite(scene::Brush* brush, float speed)
    : m_velocity(speed * (tools::randomChance(kSlantedPercent) ? kSlantedFall : kFall))
    , m_spawnMs(time::TimeManager::instance().getVirtualMilliseconds())
{
    scene::Sprite& sprite = getSprite();
    sprite.setFlags(scene::SpriteFlag::IgnoreCameraFlip);
    sprite.setBrush(brush);
    sprite.fadeIn(kDropFadeInMs);
    sprite.setAlpha(0);
}

bool RainSprite::updateDrop()
{
    const auto& clock = time::TimeManager::instance();
    // Unsigned subtraction gives the right age even when the clock wraps around.
    const std::uint32_t ageMs = clock.getVirtualMilliseconds() - m_spawnMs;
    // The flag is needed because a drop between its two fades is not fading either.
    if (m_isFadingOut && !getSprite().isFading())
        return false;

    if (ageMs >= kDropFadeOutAgeMs && !std::exchange(m_isFadingOut, true)) {
        // With a life of 2000 ms and an age of 610, the fade takes 1390 ms and ends at 2000. At an
        // age of 3000 the plain difference would wrap to a huge length, so 600 is subtracted
        // instead, which gives 1400.
        const auto lifeMs = static_cast<std::uint32_t>(tools::randomInteger(kMinDropLifeMs, kMaxDropLifeMs));
        // A drop that is already past its life still gets a whole fade.
        getSprite().fadeOut(lifeMs - (ageMs <= lifeMs ? ageMs : kDropFadeOutAgeMs));
    }
    setPosition(getPosition() + m_velocity * clock.getDelta());
    return true;
}

void MirrorPlane::draw(render::Context& context)
{
    const render::ICamera* camera = context.getCamera();
    // Set again on each draw, as the camera may flip while the splash lives. Without a camera the
    // picture is not flipped.
    getSprite().setHorizontalFlipping(camera && camera->isFlipped());
    getSprite().draw(context, mirrorFor(camera, getWorldPosition()));
}

std::int32_t drawCount(std::int32_t min, std::int32_t max)
{
    // Limits both ends before drawing, so -5 to 20000 becomes 0 to 8192.
    return tools::randomInteger(std::clamp(min, 0, kMaxWeatherSprites), std::clamp(max, 0, kMaxWeatherSprites));
}

vec2f drawPoint(const scene::Rect& area)
{
    const float y = tools::random(area.minY, area.maxY);
    return {tools::random(area.minX, area.maxX), y};
}

void drawLooks(scene::Sprite& sprite, const WeatherSpriteRanges& ranges)
{
    sprite.setAlpha(tools::toByte(tools::random(ranges.minAlpha, ranges.maxAlpha) * color::kMax));
    sprite.setScale(tools::random(ranges.minScale, ranges.maxScale));
}

void showWeatherSprite(scene::entity::Plane& plane, vec2f position)
{
    plane.setPosition(position);
    plane.setDepth(kWeatherDepth);
    TacticalScene::instance().getEffectsLayer().add(&plane);
}

} // namespace game::tactical
