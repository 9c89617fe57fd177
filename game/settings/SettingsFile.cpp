#include "game/settings/SettingsFile.h"

#include "engine/io/FileManager.h"
#include "engine/platform/IPlatform.h"
#include "game/settings/Records.h"
#include "game/settings/Volume.h"

namespace game::settings {

using namespace kro;

namespace {

constexpr std::string_view kFileName = "config.cfg";
constexpr std::uint16_t kVersion = 5;

// One description of the layout serves both directions: it hands its fields, in order, to one of these two.

struct Reader {
    template <class... Fields>
    void operator()(Fields&... fields) const
    {
        (take(fields), ...);
    }

    void take(std::uint32_t& field) const { keepIfWhole(field, stream.readU32()); }
    void take(float& field) const { keepIfWhole(field, stream.readFloat()); }
    void take(bool& field) const { keepIfWhole(field, stream.readBool()); }

    template <class Field>
    void keepIfWhole(Field& field, Field value) const
    {
        if (!stream.hasFailed())
            field = value;
    }

    io::IStream& stream;
};

struct Writer {
    template <class... Fields>
    void operator()(const Fields&... fields) const
    {
        (put(fields), ...);
    }

    void put(std::uint32_t field) const { stream.writeU32(field); }
    void put(float field) const { stream.writeFloat(field); }
    void put(bool field) const { stream.writeBool(field); }

    io::IStream& stream;
};

void transferVideoMode(const auto& transfer, VideoMode& mode)
{
    std::uint32_t unused = 0;
    transfer(unused, unused, mode.width, mode.height, mode.colorBits, mode.depthBits, mode.gamma, mode.brightness,
             mode.refreshRate, mode.antialiasingLevel, mode.frameRateLimit);
    transfer(mode.fullscreen, mode.borderless, mode.vsync, mode.limitFrameRate, mode.depthOfField);
}

void transferVolumesAndRecords(const auto& transfer)
{
    for (int channel = kMasterChannel; isSoundChannel(channel); ++channel) {
        float volume = getSoundVolume(channel);
        transfer(volume);
        setSoundVolume(channel, volume);
    }
    transfer(control.useHardwareCursor, control.useDragStyleScrolling);
    transfer(gameplay.alwaysFocusCamera, gameplay.showFloatingDamageNumbers, gameplay.showOverlayStats,
             gameplay.showOrientationOverlays);
}

} // namespace

bool load(bool videoOnly)
{
    const io::FileManager& files = io::FileManager::instance();
    const io::FilePointer file = files.exists(kFileName) ? files.openFile(io::OpenMode::Read, kFileName) : nullptr;
    if (!file || file->readU16() != kVersion)
        return false;

    VideoMode mode;
    transferVideoMode(Reader{*file}, mode);
    if (!videoOnly)
        transferVolumesAndRecords(Reader{*file});
    else if (mode.hasUsableSize())
        IPlatform::instance().setVideoMode(mode);
    else
        return false;
    return true;
}

void save()
{
    io::FileManager::instance().writeAtomically(kFileName, [](io::File& file) {
        VideoMode mode = IPlatform::instance().getVideoMode();
        file.writeU16(kVersion);
        transferVideoMode(Writer{file}, mode);
        transferVolumesAndRecords(Writer{file});
    });
}

} // namespace game::settings
