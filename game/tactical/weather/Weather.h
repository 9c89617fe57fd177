#pragma once

#include "engine/script/binding/Tracked.h"
#include "game/tactical/weather/CloudCover.h"
#include "game/tactical/weather/Rain.h"

namespace game::tactical {

enum class AmbientLightingPreset : std::int32_t { Default, Dawn, Dusk, Night, Midday, Rain, Storm, Desert };

/// The tactical map's clouds, rain and light. Clouds and drops move in real time.
class Weather final : public kro::tools::Trackable {
public:
    static void registerScriptAPI();

    // Both reset the weather's own record and return it. Changes to it also shape the sprites that come later.
    kro::script::Tracked<CloudSettings>& createCloudSettings() { return m_cloudSettings = CloudSettings{}; }
    kro::script::Tracked<RainSettings>& createRainSettings() { return m_rainSettings = RainSettings{}; }

    void buildCloudCover();
    void buildRain();
    /// Throws unless the number is an AmbientLightingPreset.
    void setAmbientLightingPreset(std::int32_t preset);
    [[nodiscard]] bool isRaining() const { return m_rain.isFalling(); }

    void update();
    /// Back to a clear sky and white light.
    void clear();

private:
    kro::script::Tracked<CloudSettings> m_cloudSettings;
    kro::script::Tracked<RainSettings> m_rainSettings;
    CloudCover m_clouds;
    Rain m_rain;
};

} // namespace game::tactical
