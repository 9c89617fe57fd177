/*
 * Parses a brush sheet from a stream, strictly in the order of its layout: magic number, version,
 * texture path, settings block, then the brush records with their frames. Nothing marks where a
 * field begins, so each one must be read, needed or not, for the next to be found. Read errors are
 * not tested field by field: the loops stop on a failed stream, and a final check turns the
 * failure into an exception, so a partly read sheet is not returned.
 */
#include "engine/scene/BrushSheet.h"

#include "engine/io/IStream.h"
#include "engine/tools/Exception.h"

namespace kro::scene {
namespace {

using render::TextureFlag;

constexpr std::uint32_t kMagic = 0xBAADFAAD;
constexpr std::uint16_t kLayoutVersion = 17;

[[noreturn]] void fail(const std::string& reason, const std::string& path)
{
    throw tools::Exception("Scene", reason + path);
}

void requireComplete(const io::IStream& stream, const std::string& path)
{
    if (stream.hasFailed())
        fail("Brush sheet is truncated: ", path);
}

/// Unlike `skip`, this notices the end of the file.
void readReserved(io::IStream& stream, std::size_t bytes)
{
    // The bytes are read one at a time and thrown away, so that running past the end marks the
    // stream as failed and `requireComplete` can see it.
    for (std::size_t done = 0; done < bytes; ++done)
        stream.readU8();
}

struct SettingsBlock {
    BrushSheetSettings settings;
    bool isPlain = false;
    std::size_t brushCount = 0;
};

SettingsBlock readSettings(io::IStream& stream)
{
    SettingsBlock block;
    // Each call consumes one value from the stream, so the order of the calls below is the file's
    // layout and must not be changed.
    const auto readFlag = [&](TextureFlag flag) { block.settings.textureFlags.set(flag, stream.readBool()); };

    readReserved(stream, sizeof(std::uint32_t) + 1);
    readFlag(TextureFlag::Premultiply);
    readFlag(TextureFlag::Mipmaps);
    readFlag(TextureFlag::LinearFilter);
    readFlag(TextureFlag::Bleed);
    // The file stores the opposite: a set value marks the sheet as special, so it is inverted
    // here.
    block.isPlain = !stream.readBool();
    readFlag(TextureFlag::Compress);
    readFlag(TextureFlag::KeepInMemory);
    readReserved(stream, 1);
    readFlag(TextureFlag::Rgba4);
    readReserved(stream, sizeof(std::uint16_t));
    // The count sits in the middle of the settings, well before the first record, and is therefore
    // carried out in the block.
    block.brushCount = stream.readU16();
    readReserved(stream, sizeof(std::uint32_t));
    block.settings.maxMipLevel = stream.readU16();
    readReserved(stream, sizeof(std::uint16_t));
    return block;
}

template <class Rectangle>
Rectangle readEdges(io::IStream& stream)
{
    // Braces evaluate their elements from left to right, which function arguments in parentheses
    // would not promise. The same holds for the braced pairs of reads in `readRecord`.
    return {stream.readFloat(), stream.readFloat(), stream.readFloat(), stream.readFloat()};
}

BrushRecord readRecord(io::IStream& stream)
{
    BrushRecord record;
    record.id = stream.readU64();
    record.name = stream.readString();
    record.materialKey = stream.readU64();
    record.imageSize = {stream.readI32(), stream.readI32()};
    record.offset = {stream.readI16(), stream.readI16()};
    record.depth = stream.readI8();
    record.frameTimeMs = stream.readU32();
    record.pauseStartMs = stream.readU16();
    record.pauseEndMs = stream.readU16();
    record.spinSpeed = stream.readFloat();
    record.flags = BrushFlags::fromBits(stream.readU32());
    record.tint = color::fromPacked(stream.readU32());
    record.fadeRate = stream.readFloat();

    // The count can be as high as 65535, so a failed stream ends the loop early instead of adding
    // frames made of nothing.
    for (std::size_t left = stream.readU16(); left > 0 && !stream.hasFailed(); --left) {
        stream.readString(); // the frame's name, which only editors need
        record.parts.push_back({readEdges<render::TextureRect>(stream), readEdges<Rect>(stream)});
    }
    // These three bytes end every record; without reading them the next record would start too
    // early.
    readReserved(stream, 1 + sizeof(std::uint16_t));
    return record;
}

} // namespace

BrushSheet BrushSheet::read(io::IStream& stream, const std::string& path)
{
    if (stream.readU32() != kMagic)
        fail("Not a brush sheet definition: ", path);
    const std::uint16_t version = stream.readU16();
    // Checked before the comparison, so that a file which ends here is reported as truncated and
    // not as one of another version.
    requireComplete(stream, path);
    if (version != kLayoutVersion)
        fail("Brush sheet layout version incompatible: ", path);

    BrushSheet sheet;
    sheet.texturePath = stream.readString();
    const SettingsBlock block = readSettings(stream);
    sheet.settings = block.settings;

    // The record during which the stream fails is still appended, but the check after the loop
    // throws and the whole sheet is dropped.
    while (sheet.brushes.size() < block.brushCount && !stream.hasFailed()) {
        BrushRecord& record = sheet.brushes.emplace_back(readRecord(stream));
        // These two bits are set here whatever the record's own flags say; the second follows the
        // settings of the whole sheet.
        record.flags.set(BrushFlag::FromSheet);
        record.flags.set(BrushFlag::PlainSheet, block.isPlain);
    }
    requireComplete(stream, path);
    return sheet;
}

} // namespace kro::scene
