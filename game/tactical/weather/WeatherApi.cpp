/*
 * Describes the weather to scripts: two sets of named constants, the properties of the two
 * settings records, and the functions of the weather object. A script asks the weather for a
 * record, changes its properties and passes it to a build function. The build functions ignore
 * that argument and read the weather's own record, which is the very one that the create functions
 * return by reference.
 */
#include "engine/script/binding/Binding.h"
#include "game/tactical/weather/Weather.h"

namespace game::tactical {

using namespace kro;
using script::Tracked;

namespace {

// Works for both records because the pointers name members of their common base; a new range added
// there needs a property here to reach scripts.
template <class Settings>
void bindSpriteRanges(script::Class<Settings>& settings)
{
    settings.property("MinScale", &WeatherSpriteRanges::minScale)
        .property("MaxScale", &WeatherSpriteRanges::maxScale)
        .property("MinVelocity", &WeatherSpriteRanges::minVelocity)
        .property("MaxVelocity", &WeatherSpriteRanges::maxVelocity)
        .property("MinAlpha", &WeatherSpriteRanges::minAlpha)
        .property("MaxAlpha", &WeatherSpriteRanges::maxAlpha);
}

void registerSettings()
{
    script::Class<Tracked<CloudSettings>> clouds("CloudSettings");
    bindSpriteRanges(clouds);
    clouds.property("MinClouds", &CloudSettings::minClouds)
        .property("MaxClouds", &CloudSettings::maxClouds)
        .property("Type", &CloudSettings::type);

    // `dropCount` has no property, since building the rain overwrites it with a number drawn from
    // MinDrops to MaxDrops.
    script::Class<Tracked<RainSettings>> rain("RainSettings");
    bindSpriteRanges(rain);
    rain.property("MinDrops", &RainSettings::minDrops)
        .property("MaxDrops", &RainSettings::maxDrops)
        .property("NumSplats", &RainSettings::numSplats);
}

} // namespace

void Weather::registerScriptAPI()
{
    using Preset = AmbientLightingPreset;
    script::publishConstants("AmbientLightingPreset", {{"Default", Preset::Default},
                                                       {"Dawn", Preset::Dawn},
                                                       {"Dusk", Preset::Dusk},
                                                       {"Night", Preset::Night},
                                                       {"Midday", Preset::Midday},
                                                       {"Rain", Preset::Rain},
                                                       {"Storm", Preset::Storm},
                                                       {"Desert", Preset::Desert}});
    // The property Type is a plain integer, so these constants are what a script assigns to it,
    // and their numbers are the values that the cloud code casts back to a CloudType.
    script::publishConstants("CloudType", {{"Default", CloudType::Default},
                                           {"Fog", CloudType::Fog},
                                           {"StaticFog", CloudType::StaticFog},
                                           {"SunHighlights", CloudType::SunHighlights}});
    registerSettings();

    // The only settings that a script can hold are the weather's own, so the arguments need no more than checking.
    script::Class<Weather>("TacticalWeather")
        .publish()
        .function("createCloudSettings", &Weather::createCloudSettings)
        .function("createRainSettings", &Weather::createRainSettings)
        .function("buildCloudCover", [](Weather& weather, const Tracked<CloudSettings>&) { weather.buildCloudCover(); })
        .function("buildRain", [](Weather& weather, const Tracked<RainSettings>&) { weather.buildRain(); })
        .function("setAmbientLightingPreset", &Weather::setAmbientLightingPreset)
        .function("clear", &Weather::clear)
        .readOnly("IsRaining", &Weather::isRaining);
}

} // namespace game::tactical
