/*
 * Keeps a wanted number of drops and splashes alive around the camera's view. Building clears both
 * lists and fills them to a part of that number; each update then removes what has faded and
 * refills. The wanted numbers are worked out anew from the settings and the window's width each
 * time, so a change of either takes effect while it rains. A surplus is not cut but left to fade.
 */
#include "game/tactical/weather/Rain.h"

#include "engine/scene/SceneManager.h"
#include "engine/tools/Math.h"
#include "engine/tools/Random.h"
#include "game/tactical/TacticalScene.h"

namespace game::tactical {

using namespace kro;

namespace {

constexpr float kReferenceWidthPixels = 1024;
constexpr float kInitialShare = 0.75F;
/// How far above and beside the view drops start, in world units.
constexpr float kDropMargin = 600;

constexpr int kMinSplashAlphaPercent = 65;
constexpr int kMaxSplashAlphaPercent = 90;
constexpr int kMinSplashScalePercent = 70;
constexpr int kMaxSplashScalePercent = 100;
constexpr std::uint32_t kSplashMs = 500;
// The first splashes differ in length and later ones come in bursts of random size, so the rain never pulses.
constexpr int kFirstSplashJitterMs = 100;
constexpr int kNextSplashPercent = 85;

std::size_t scaleToWindow(std::int32_t count, float share)
{
    // With a count of 200, a window 1536 pixels wide and a share of 0.75 this gives 200 * 1.5 *
    // 0.75 = 225. The clamp turns a negative count into 0 before it becomes unsigned.
    const float factor =
        static_cast<float>(TacticalScene::instance().getCamera().getWindowSize().x) / kReferenceWidthPixels;
    return std::clamp(tools::toInt32(static_cast<float>(count) * factor * share), 0, kMaxWeatherSprites);
}

float drawShare(int minPercent, int maxPercent)
{
    return static_cast<float>(tools::randomInteger(minPercent, maxPercent)) / 100;
}

} // namespace

void Rain::build(const RainSettings& settings)
{
    clear();
    addDrops(settings, kInitialShare);
    // Adding a negative jitter to the unsigned length wraps around to the right value, so these
    // fades last from 400 to 600 ms.
    while (m_splashes.size() < scaleToWindow(settings.numSplats, kInitialShare))
        addSplash().fadeOut(kSplashMs + tools::randomInteger(-kFirstSplashJitterMs, kFirstSplashJitterMs));
}

void Rain::update(const RainSettings& settings)
{
    killIf(m_drops, [](RainSprite& drop) { return !drop.updateDrop(); });
    addDrops(settings, 1);

    // A splash begins to fade as soon as it is added, so one that is not fading has finished.
    killIf(m_splashes, [](const MirrorPlane& splash) { return !splash.getSprite().isFading(); });
    // The first failed chance ends the burst until the next update, so a large gap closes by
    // between five and six splashes per update on average.
    while (m_splashes.size() < scaleToWindow(settings.numSplats, 1) && tools::randomChance(kNextSplashPercent))
        addSplash().fadeOut(kSplashMs);
}

void Rain::clear()
{
    killAll(m_drops);
    killAll(m_splashes);
}

void Rain::addDrops(const RainSettings& settings, float share)
{
    scene::Rect area = TacticalScene::instance().getCamera().getViewRect().grownBy({kDropMargin, 0});
    area.maxY += kDropMargin;

    for (const std::size_t wanted = scaleToWindow(settings.dropCount, share); m_drops.size() < wanted;) {
        const vec2f start = drawPoint(area);
        RainSprite& drop = *m_drops.emplace_back(
            tools::makeIntrusive<RainSprite>(scene::SceneManager::instance().getBrush("rain_01"),
                                             tools::random(settings.minVelocity, settings.maxVelocity)));
        drawLooks(drop.getSprite(), settings);
        showWeatherSprite(drop, start);
    }
}

scene::Sprite& Rain::addSplash()
{
    const TacticalScene& map = TacticalScene::instance();
    const vec2f point = drawPoint(map.getCamera().getViewRect());

    MirrorPlane& splash = *m_splashes.emplace_back(tools::makeIntrusive<MirrorPlane>());
    // The view can reach beyond the map, where there is no tile; the splash then keeps the level
    // it was made with.
    if (const Tile* tile = map.findTile(map.worldToTile(point)))
        splash.setLevel(tile->getLevel());
    scene::Sprite& sprite = splash.getSprite();
    sprite.setBrushByName("rainsplat_01");
    sprite.setAlpha(tools::toByte(drawShare(kMinSplashAlphaPercent, kMaxSplashAlphaPercent) * color::kMax));
    sprite.setScale(drawShare(kMinSplashScalePercent, kMaxSplashScalePercent));
    showWeatherSprite(splash, point);
    return sprite;
}

} // namespace game::tactical
