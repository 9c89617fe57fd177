/*
 * Reads and writes the settings file as a version number followed by a fixed sequence of fields.
 * Two transfer functions name the fields once, and a Reader, Writer or Counter passed to them
 * decides whether each field is loaded, stored or merely measured, so the directions cannot drift
 * apart. The video mode comes first, then the volumes and the saved records. Loading applies one
 * of these halves per call, while saving gathers both from the platform, the sound manager and the
 * global records.
 */
#include "game/settings/SettingsFile.h"

#include "engine/io/FileManager.h"
#include "engine/platform/IPlatform.h"
#include "engine/sound/SoundManager.h"
#include "game/settings/Records.h"
#include "game/settings/Volume.h"

#include <array>

namespace game::settings {

using namespace kro;

namespace {

constexpr std::string_view kFileName = "config.cfg";
constexpr std::uint16_t kVersion = 5;

/// Every sound channel's volume, the master channel's first.
using Volumes = std::array<float, 1 + sound::SoundManager::kCategoryCount>;

// One description of the layout serves all directions: it hands its fields, in order, to one of these three. Each
// field takes the bytes that the stream gives its type, a flag one.

struct Reader {
    // The comma fold runs from left to right, which keeps the fields in stream order.
    template <class... Fields>
    void operator()(Fields&... fields) const
    {
        (take(fields), ...);
    }

    void take(std::uint32_t& field) const { keepIfWhole(field, stream.readU32()); }
    void take(float& field) const { keepIfWhole(field, stream.readFloat()); }
    void take(bool& field) const { keepIfWhole(field, stream.readBool()); }
    void take(Volumes& volumes) const
    {
        for (float& volume : volumes)
            take(volume);
    }

    // The value is an argument, so it has been read before the check, which therefore covers this
    // very read: a file that ends inside a float leaves that float as it was.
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
    void put(const Volumes& volumes) const
    {
        for (const float volume : volumes)
            put(volume);
    }

    io::IStream& stream;
};

struct Counter {
    template <class... Fields>
    constexpr void operator()(const Fields&... fields) const
    {
        (count(fields), ...);
    }

    // By reference, since a field may be a global that the compiler cannot read.
    constexpr void count(const std::uint32_t& /*field*/) const { bytes += sizeof(std::uint32_t); }
    constexpr void count(const float& /*field*/) const { bytes += sizeof(float); }
    constexpr void count(const bool& /*field*/) const { bytes += sizeof(std::uint8_t); }
    constexpr void count(const Volumes& volumes) const { bytes += volumes.size() * sizeof(float); }

    std::size_t& bytes;
};

constexpr void transferVideoMode(const auto& transfer, VideoMode& mode)
{
    // Two four-byte slots at the front carry nothing: reading drops them and writing fills them
    // with zeros. Without them every later field would shift by eight bytes.
    std::uint32_t unused = 0;
    transfer(unused, unused, mode.width, mode.height, mode.colorBits, mode.depthBits, mode.gamma, mode.brightness,
             mode.refreshRate, mode.antialiasingLevel, mode.frameRateLimit);
    transfer(mode.fullscreen, mode.borderless, mode.vsync, mode.limitFrameRate, mode.depthOfField);
}

/// A field that is added goes at the end, with a default for the files that lack it.
constexpr void transferVolumesAndRecords(const auto& transfer, Volumes& volumes)
{
    transfer(volumes);
    transfer(control.useHardwareCursor, control.useDragStyleScrolling);
    transfer(gameplay.alwaysFocusCamera, gameplay.showFloatingDamageNumbers, gameplay.showOverlayStats,
             gameplay.showOrientationOverlays);
}

consteval std::size_t countLayoutBytes()
{
    std::size_t bytes = sizeof(kVersion);
    VideoMode mode;
    Volumes volumes{};
    transferVideoMode(Counter{bytes}, mode);
    transferVolumesAndRecords(Counter{bytes}, volumes);
    return bytes;
}

// The sum: 2 bytes of version, 11 * 4 + 5 = 49 of video mode, 33 * 4 = 132 of volumes and 2 + 4 =
// 6 of flags in the records, together 189.
static_assert(countLayoutBytes() == kFileSize, "a change of the layout changes kFileSize and docs/formats.md");

Volumes getVolumes()
{
    Volumes volumes{};
    // Index 0 is channel -1, the master, and index 1 is category 0.
    for (std::size_t index = 0; index < volumes.size(); ++index)
        volumes[index] = getSoundVolume(kMasterChannel + static_cast<int>(index));
    return volumes;
}

void setVolumes(const Volumes& volumes)
{
    for (std::size_t index = 0; index < volumes.size(); ++index)
        setSoundVolume(kMasterChannel + static_cast<int>(index), volumes[index]);
}

} // namespace

bool load(bool videoOnly)
{
    const io::FileManager& files = io::FileManager::instance();
    const io::FilePointer file = files.exists(kFileName) ? files.openFile(io::OpenMode::Read, kFileName) : nullptr;
    if (!file || file->readU16() != kVersion)
        return false;

    VideoMode mode;
    // Read even when only the rest is wanted, because the stream has to get past it. The local
    // mode is then dropped.
    transferVideoMode(Reader{*file}, mode);
    if (!videoOnly) {
        // Starting from the volumes in force lets channels that a short file lacks keep theirs.
        // The records need no such copy, since the reader fills the globals directly.
        Volumes volumes = getVolumes();
        transferVolumesAndRecords(Reader{*file}, volumes);
        setVolumes(volumes);
    } else if (mode.hasUsableSize())
        IPlatform::instance().setVideoMode(mode);
    else
        return false;
    return true;
}

void save()
{
    io::FileManager::instance().writeAtomically(kFileName, [](io::File& file) {
        // Not const because transferVideoMode also serves reading and so takes a mutable mode.
        VideoMode mode = IPlatform::instance().getVideoMode();
        file.writeU16(kVersion);
        transferVideoMode(Writer{file}, mode);
        Volumes volumes = getVolumes();
        transferVolumesAndRecords(Writer{file}, volumes);
    });
}

} // namespace game::settings
