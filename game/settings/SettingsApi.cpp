/*
 * Gives scripts the "Settings" table: they list video modes, read and change the current one, edit
 * the settings records, set volumes, and save or load the settings file. A video mode reaches a
 * script through one static record and takes effect once passed to setVideoMode, whereas the
 * settings records are handed out as pointers to the globals, so an edit there needs no further
 * call. Each resolution query asks the platform for its list anew, so an index has meaning only
 * with the same three minimums.
 */
#include "game/settings/SettingsApi.h"

#include "engine/platform/IPlatform.h"
#include "engine/script/binding/Binding.h"
#include "game/settings/Records.h"
#include "game/settings/SettingsFile.h"
#include "game/settings/Volume.h"

#include <algorithm>

namespace game::settings {

using namespace kro;

namespace {

using ScriptVideoMode = script::Tracked<VideoMode>;

/// Every "VideoMode" instance shows this one record.
ScriptVideoMode s_scratchMode;
// Empty until registerSettingsAPI runs, hence the test before the call. It lives as long as the
// program, so whatever it captures must cope with its target being gone.
VideoModeSet s_onVideoModeSet;

std::vector<VideoMode> listModes(std::uint32_t minWidth, std::uint32_t minHeight, std::uint32_t minColorBits)
{
    std::vector<VideoMode> modes;
    IPlatform::instance().queryVideoModes(modes, minWidth, minHeight, minColorBits);
    return modes;
}

script::Table describe(const VideoMode& mode)
{
    return script::Table::create().set("Width", mode.width).set("Height", mode.height).set("ColorBits", mode.colorBits);
}

script::Array queryResolutions(std::uint32_t minWidth, std::uint32_t minHeight, std::uint32_t minColorBits)
{
    script::Array resolutions = script::Array::create();
    for (const VideoMode& mode : listModes(minWidth, minHeight, minColorBits))
        resolutions.append(describe(mode));
    return resolutions;
}

/// Without a match it gives the last index, which for an empty list is -1.
std::ptrdiff_t queryResolutionIndexByVideoMode(const ScriptVideoMode* wanted, std::uint32_t minWidth,
                                               std::uint32_t minHeight, std::uint32_t minColorBits)
{
    const std::vector<VideoMode> modes = listModes(minWidth, minHeight, minColorBits);
    // Only size and colour depth are compared, so of modes that differ in refresh rate alone the
    // first one wins. A null record matches nothing.
    const auto match = std::ranges::find_if(modes, [wanted](const VideoMode& mode) {
        return wanted && mode.width == wanted->width && mode.height == wanted->height &&
               mode.colorBits == wanted->colorBits;
    });
    // A miss makes the first operand the list's size: three modes give min(3, 2) = 2, an empty
    // list gives min(0, -1) = -1. The signed std::ssize is what allows the -1.
    return std::min(match - modes.begin(), std::ssize(modes) - 1);
}

script::Table queryResolutionByIndex(std::uint32_t index, std::uint32_t minWidth, std::uint32_t minHeight,
                                     std::uint32_t minColorBits)
{
    const std::vector<VideoMode> modes = listModes(minWidth, minHeight, minColorBits);
    // An index past the end, which for an empty list is any index, gives a null table.
    return index < modes.size() ? describe(modes[index]) : script::Table();
}

void setVideoMode(ScriptVideoMode& mode)
{
    // Checked before the record is touched, so a refused mode changes nothing.
    if (!mode.hasUsableSize())
        script::throwError("the video mode ", formatVideoMode(mode), " has no usable size");
    // The limit follows from vsync alone and replaces what the script put into LimitFrameRate:
    // with vsync on there is none, with vsync off it is kDefaultFrameRateLimit. The script's own
    // record shows the result.
    mode.limitFrameRate = !mode.vsync;
    if (mode.limitFrameRate)
        mode.frameRateLimit = VideoMode::kDefaultFrameRateLimit;

    // The change runs scripts, which may overwrite the record or set yet another mode.
    IPlatform& platform = IPlatform::instance();
    platform.setVideoMode(VideoMode(mode));
    // The callback gets the mode read back from the platform, which by now can differ from the one
    // asked for.
    if (s_onVideoModeSet)
        s_onVideoModeSet(platform.getVideoMode());
}

// Hands a valid channel through, so that it can wrap an argument. The volume functions rely on
// this check, as they make none themselves.
int requireChannel(int channel)
{
    if (!isSoundChannel(channel))
        script::throwError("there is no sound channel ", channel);
    return channel;
}

void registerClasses()
{
    script::Class<ScriptVideoMode>("VideoMode")
        .publish()
        .constructor()
        .property("Width", &VideoMode::width)
        .property("Height", &VideoMode::height)
        .property("ColorBits", &VideoMode::colorBits)
        .property("RefreshRate", &VideoMode::refreshRate)
        .property("Gamma", &VideoMode::gamma)
        .property("Brightness", &VideoMode::brightness)
        .property("Fullscreen", &VideoMode::fullscreen)
        .property("Borderless", &VideoMode::borderless)
        .property("VSync", &VideoMode::vsync)
        .property("LimitFrameRate", &VideoMode::limitFrameRate)
        .property("DepthOfField", &VideoMode::depthOfField);

    script::Class<ControlSettings>("ControlSettings")
        .publish()
        .constructor()
        .property("UseHardwareCursor", &ControlSettings::useHardwareCursor)
        .property("UseDragStyleScrolling", &ControlSettings::useDragStyleScrolling);

    script::Class<GameplaySettings>("GameplaySettings")
        .publish()
        .constructor()
        .property("AlwaysFocusCamera", &GameplaySettings::alwaysFocusCamera)
        .property("ShowFloatingDamageNumbers", &GameplaySettings::showFloatingDamageNumbers)
        .property("ShowOverlayStats", &GameplaySettings::showOverlayStats)
        .property("ShowOrientationOverlays", &GameplaySettings::showOrientationOverlays);

    // This record lasts only as long as the program: save and load pass it by.
    script::Class<TempGameplaySettings>("TempGameplaySettings")
        .publish()
        .constructor()
        .property("ShowOverlayStats", &TempGameplaySettings::showOverlayStats);
}

} // namespace

void registerSettingsAPI(VideoModeSet onVideoModeSet)
{
    s_onVideoModeSet = std::move(onVideoModeSet);
    registerClasses();
    script::bind(script::publishTable("Settings"))
        .function("queryResolutions", queryResolutions)
        .function("queryResolutionIndexByVideoMode", queryResolutionIndexByVideoMode)
        .function("queryResolutionByIndex", queryResolutionByIndex)
        .function("getVideoMode", [] { return &(s_scratchMode = IPlatform::instance().getVideoMode()); })
        .function("setVideoMode", setVideoMode)
        .function("getControlSettings", [] { return &control; })
        .function("getGameplaySettings", [] { return &gameplay; })
        .function("getTempGameplaySettings", [] { return &tempGameplay; })
        .function("getSoundVolume", [](int channel) { return getSoundVolume(requireChannel(channel)); })
        .function("setSoundVolume", [](int channel, float volume) { setSoundVolume(requireChannel(channel), volume); })
        .function("save", save)
        .function("load", load);
}

} // namespace game::settings
