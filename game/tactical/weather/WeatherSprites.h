#pragma once

// The weather's sprites. They lie in the effects layer, and it is the weather that moves and removes them.

#include "engine/scene/entity/Plane.h"
#include "game/tactical/weather/Settings.h"

namespace game::tactical {

class CloudSprite final : public kro::scene::entity::Plane {
public:
    static constexpr std::uint64_t kClassKey = kro::tools::hashString("CloudSprite");

    /// At a random angle.
    CloudSprite(kro::scene::Brush* brush, float speed);

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    [[nodiscard]] float getSpeed() const { return m_speed; }

private:
    float m_speed;
};

/// Falls down and to the left for about two seconds.
class RainSprite final : public kro::scene::entity::Plane, public kro::tools::Pooled<RainSprite, 200, 50> {
public:
    static constexpr std::uint64_t kClassKey = kro::tools::hashString("RainSprite");

    RainSprite(kro::scene::Brush* brush, float speed);

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    /// Once per frame; false when the drop has faded away.
    [[nodiscard]] bool updateDrop();

private:
    kro::vec2f m_velocity;
    std::uint32_t m_spawnMs;
    bool m_isFadingOut = false;
};

/// A splash.
class MirrorPlane final : public kro::scene::entity::Plane, public kro::tools::Pooled<MirrorPlane, 0, 25> {
public:
    static constexpr std::uint64_t kClassKey = kro::tools::hashString("MirrorPlane");

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    /// Under a flipped camera, at the mirrored place but with the picture as it is.
    void draw(kro::render::Context& context) override;
};

/// More would only stall the game.
constexpr std::int32_t kMaxWeatherSprites = 8192;

/// From `min` to `max`, both included, and within 0 and kMaxWeatherSprites.
[[nodiscard]] std::int32_t drawCount(std::int32_t min, std::int32_t max);
[[nodiscard]] kro::vec2f drawPoint(const kro::scene::Rect& area);
void drawLooks(kro::scene::Sprite& sprite, const WeatherSpriteRanges& ranges);

/// Puts a sprite into the effects layer, behind the icons and in front of the other effects.
void showWeatherSprite(kro::scene::entity::Plane& plane, kro::vec2f position);

template <class Sprite>
using WeatherSpriteList = std::vector<kro::tools::TIntrusiveSmartPointer<Sprite>>;

/// Takes the sprites that are done out of the list and their layer, and returns how many they were.
template <class Sprite, class Predicate>
std::size_t killIf(WeatherSpriteList<Sprite>& sprites, Predicate isDone)
{
    for (const auto& sprite : sprites) {
        if (isDone(*sprite))
            sprite->kill();
    }
    return std::erase_if(sprites, [](const auto& sprite) { return !sprite->isAlive(); });
}

template <class Sprite>
void killAll(WeatherSpriteList<Sprite>& sprites)
{
    killIf(sprites, [](const Sprite&) { return true; });
}

} // namespace game::tactical
