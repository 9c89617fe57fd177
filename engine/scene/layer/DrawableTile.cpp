/*
 * Stores a tile's look as a record of 14 bytes. Both functions must keep the same order and
 * widths, and the highlight is left as it was.
 */
#include "engine/scene/layer/DrawableTile.h"

#include "engine/io/IStream.h"
#include "engine/scene/Brush.h"
#include "engine/scene/SceneManager.h"

namespace kro::scene::layer {

namespace {

constexpr std::uint64_t kNoBrush = 0;

} // namespace

void DrawableTile::serialize(io::IStream& stream) const
{
    stream.writeU64(brush ? brush->getId() : kNoBrush);
    stream.writeU8(variant.getBits());
    stream.writeU8(blendPriority);
    stream.writeU32(tint.toPacked());
}

void DrawableTile::deserialize(io::IStream& stream)
{
    const std::uint64_t brushId = stream.readU64();
    // The reserved id brings a hole back as a hole, without a lookup.
    brush = brushId == kNoBrush ? nullptr : SceneManager::instance().findBrush(brushId);
    variant = tools::Flags<TileVariant>::fromBits(stream.readU8());
    blendPriority = stream.readU8();
    tint = color::fromPacked(stream.readU32());
}

} // namespace kro::scene::layer
