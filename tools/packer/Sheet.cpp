#include "tools/packer/Sheet.h"

#include "engine/tools/Hash.h"
#include "tools/packer/ByteWriter.h"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace packer {
namespace {

constexpr std::uint32_t kMagic = 0xBAADFAAD;
constexpr std::uint16_t kLayoutVersion = 17;

constexpr std::uint32_t kLoopFlag = 0x10;
constexpr std::uint32_t kRandomMirrorFlag = 0x400;
constexpr std::uint32_t kRandomScaleFlag = 0x1000;
constexpr std::uint32_t kRandomRotationFlag = 0x2000;

/// Frames start on a grid of one texel of the smallest mipmap and keep one such texel apart, so they never mix.
constexpr int kMaxMipLevel = 3;
constexpr int kGutterPx = 1 << kMaxMipLevel;
/// The engine bleeds colour into transparent pixels in whole blocks of this size only.
constexpr int kBleedBlockPx = 16;

/// One frame on its way onto the sheet.
struct Slot {
    const Image* frame;
    Area kept; ///< within the frame
    int x = 0;
    int y = 0;
};

int roundUp(int value, int step)
{
    return (value + step - 1) / step * step;
}

/// Fills shelves of the given width from left to right. Returns the height used, or more than fits on any sheet.
int shelve(const std::vector<Slot*>& tallestFirst, int width)
{
    int x = kGutterPx;
    int y = kGutterPx;
    int nextShelf = y;
    for (Slot* slot : tallestFirst) {
        const int stride = roundUp(slot->kept.width, kGutterPx) + kGutterPx;
        if (x + stride > width) {
            x = kGutterPx;
            y = nextShelf;
        }
        if (x + stride > width || y > kMaxSidePx)
            return kMaxSidePx + 1;
        slot->x = x;
        slot->y = y;
        x += stride;
        nextShelf = std::max(nextShelf, y + roundUp(slot->kept.height, kGutterPx) + kGutterPx);
    }
    return nextShelf;
}

/// Places the slots on the narrowest sheet that is no higher than wide.
Image layOut(std::vector<Slot>& slots)
{
    std::vector<Slot*> tallestFirst;
    tallestFirst.reserve(slots.size());
    for (Slot& slot : slots)
        tallestFirst.push_back(&slot);
    std::ranges::stable_sort(tallestFirst, std::greater{}, [](const Slot* slot) { return slot->kept.height; });

    for (int width = kBleedBlockPx; width <= kMaxSidePx; width *= 2) {
        const int height = shelve(tallestFirst, width);
        if (height > width)
            continue;
        Image sheet(width, roundUp(height, kBleedBlockPx));
        for (const Slot& slot : slots)
            sheet.paste(slot.frame->crop(slot.kept), slot.x, slot.y);
        return sheet;
    }
    throw std::runtime_error("the brushes do not fit on one sheet");
}

void writeHeader(ByteWriter& out, const std::string& imagePath, std::size_t brushCount)
{
    out.put<std::uint32_t>(kMagic);
    out.put<std::uint16_t>(kLayoutVersion);
    out.putString(imagePath);
    out.put<std::uint8_t>(0, 0, 0, 0, 0); // reserved
    out.put<bool>(false);                 // premultiply
    out.put<bool>(true, true, true);      // mipmaps, linear filtering, colour bleeding
    out.put<bool>(false, false, false);   // (without effect), compression, keep in memory
    out.put<bool>(false, false);          // reserved, 16-bit storage
    out.put<std::uint16_t>(0, brushCount, 0, 0, kMaxMipLevel, 0);
}

void writeFrame(ByteWriter& out, const BrushSource& brush, const Slot& slot, const Image& sheet)
{
    const Area& kept = slot.kept;
    const double width = sheet.width();
    const double height = sheet.height();
    const int left = kept.x - brush.anchor[0];
    const int top = brush.anchor[1] - kept.y; // the world's y grows upwards
    out.putString("");
    out.put<float>(slot.x / width, (slot.x + kept.width) / width, (slot.y + kept.height) / height, slot.y / height);
    out.put<float>(left, left + kept.width, top - kept.height, top);
}

void writeBrush(ByteWriter& out, const BrushSource& brush, std::span<const Slot> slots, const Image& sheet)
{
    out.put<std::uint64_t>(kro::tools::hashString(brush.name));
    out.putString(brush.name);
    out.put<std::uint64_t>(kro::tools::hashString(brush.material));
    out.put<std::int32_t>(brush.frames.front().width(), brush.frames.front().height());
    out.put<std::int16_t>(brush.offset[0], brush.offset[1]);
    out.put<std::int8_t>(brush.depth);
    out.put<std::uint32_t>(brush.frameTimeMs);
    out.put<std::uint16_t>(brush.pauseMs[0], brush.pauseMs[1]);
    out.put<float>(brush.spinDegreesPerSecond);
    out.put<std::uint32_t>((brush.loops ? kLoopFlag : 0) | (brush.mirrorsAtRandom ? kRandomMirrorFlag : 0) |
                           (brush.scalesAtRandom ? kRandomScaleFlag : 0) |
                           (brush.turnsAtRandom ? kRandomRotationFlag : 0));
    out.put<std::uint8_t>(255, 255, 255, 255); // colour
    out.put<float>(0);                         // fade rate
    out.put<std::uint16_t>(slots.size());
    for (const Slot& slot : slots)
        writeFrame(out, brush, slot, sheet);
    out.put<std::uint8_t>(0, 0, 0); // end of the record
}

} // namespace

PackedSheet packSheet(const std::vector<BrushSource>& brushes, const std::string& imagePath)
{
    std::vector<Slot> slots;
    for (const BrushSource& brush : brushes)
        for (const Image& frame : brush.frames)
            slots.push_back(
                {&frame, brush.keepsMargins ? Area{0, 0, frame.width(), frame.height()} : frame.visibleArea()});
    if (slots.size() > UINT16_MAX)
        throw std::runtime_error("too many frames for one sheet");
    Image sheet = layOut(slots);

    ByteWriter out;
    writeHeader(out, imagePath, brushes.size());
    std::span<const Slot> remaining = slots;
    for (const BrushSource& brush : brushes) {
        writeBrush(out, brush, remaining.first(brush.frames.size()), sheet);
        remaining = remaining.subspan(brush.frames.size());
    }
    return {std::move(sheet), out.bytes()};
}

} // namespace packer
