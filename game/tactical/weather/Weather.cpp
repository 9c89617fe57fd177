/*
 * Passes one record of settings for clouds and one for rain to the code that builds and updates
 * them, and sets the map's ambient light.
 */
#include "game/tactical/weather/Weather.h"

#include "engine/script/ScriptException.h"
#include "game/tactical/TacticalScene.h"

namespace game::tactical {

using namespace kro;

namespace {

/// In the order of AmbientLightingPreset.
constexpr std::array kAmbientColors{"#ffffff", "#cae7f8", "#f8c3be", "#5e83bb",
                                    "#ffffff", "#c3cbd0", "#9ba5ad", "#f5f0e1"};

} // namespace

void Weather::buildCloudCover()
{
    m_clouds.build(m_cloudSettings);
}

void Weather::buildRain()
{
    // Drawn once per build and kept in the record, so that later updates refill to the same
    // number.
    m_rainSettings.dropCount = drawCount(m_rainSettings.minDrops, m_rainSettings.maxDrops);
    m_rain.build(m_rainSettings);
}

void Weather::setAmbientLightingPreset(std::int32_t preset)
{
    if (preset < 0 || preset >= std::ssize(kAmbientColors))
        script::throwError("there is no ambient lighting preset ", preset);
    TacticalScene::instance().setAmbientColor(kAmbientColors[preset]);
}

void Weather::update()
{
    m_clouds.update(m_cloudSettings);
    m_rain.update(m_rainSettings);
}

void Weather::clear()
{
    TacticalScene::instance().getScene().setAmbientColor({});
    createCloudSettings();
    // With the rain's counts back at 0, the next update adds no drops or splashes to the emptied
    // lists.
    createRainSettings();
    m_clouds.clear();
    m_rain.clear();
}

} // namespace game::tactical
