/*
 * Decodes the bytes of a cursor file with gdk-pixbuf into frames of premultiplied pixels. The
 * loader parses the bytes into an animation, playOnce() steps through it on a clock of its own,
 * and toFrame() copies each picture it meets. The loader owns the animation and the iterator lends
 * its pictures, so both must live until the copies are made. Input that cannot be decoded gives an
 * empty list.
 */
#include "engine/platform/os/CursorFile.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace kro::platform::os {
namespace {

// Bounds the memory and time that one file can take.
constexpr std::size_t kMaxFrames = 256;

// For objects whose reference the caller holds; a borrowed picture or animation stays a plain
// pointer.
template <class Object>
using Owned = std::unique_ptr<Object, decltype([](Object* object) { g_object_unref(object); })>;

int getHotSpot(GdkPixbuf* picture, const char* option, int size)
{
    const char* value = gdk_pixbuf_get_option(picture, option);
    // A missing or unreadable number counts as 0, and 40 in a picture 32 pixels wide becomes 31.
    // The size must be at least 1, or the clamp's bounds would cross.
    return std::clamp(value ? std::atoi(value) : 0, 0, size - 1);
}

std::uint32_t toPremultipliedARGB(const guchar* rgba)
{
    const std::uint32_t alpha = rgba[3];
    // Multiplies before dividing to keep precision, and 255 * 255 fits easily. At alpha 128 a
    // channel of 200 becomes 25600 / 255 = 100.
    const auto scale = [alpha](std::uint32_t channel) { return channel * alpha / 255; };
    return alpha << 24 | scale(rgba[0]) << 16 | scale(rgba[1]) << 8 | scale(rgba[2]);
}

CursorFrame toFrame(GdkPixbuf* picture, int delayMilliseconds)
{
    CursorFrame frame{.width = gdk_pixbuf_get_width(picture),
                      .height = gdk_pixbuf_get_height(picture),
                      .delayMilliseconds = std::max(delayMilliseconds, 0)};
    frame.hotX = getHotSpot(picture, "x_hot", frame.width);
    frame.hotY = getHotSpot(picture, "y_hot", frame.height);

    // Gives four bytes per pixel whether or not the picture had alpha; opaque pictures get alpha
    // 255. The result is a new object that must be released.
    const Owned<GdkPixbuf> rgba(gdk_pixbuf_add_alpha(picture, FALSE, 0, 0, 0));
    const guchar* row = gdk_pixbuf_read_pixels(rgba.get());
    // Rows may end in padding, so the step is the stride and not width * 4.
    for (int y = 0; y < frame.height; ++y, row += gdk_pixbuf_get_rowstride(rgba.get())) {
        for (std::ptrdiff_t x = 0; x < frame.width; ++x)
            frame.pixels.push_back(toPremultipliedARGB(row + x * 4));
    }
    return frame;
}

// The library lists frames only by playing them, against a type of time that it has since deprecated.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
std::vector<CursorFrame> playOnce(GdkPixbufAnimation* animation)
{
    std::vector<CursorFrame> frames;
    GTimeVal now{};
    const Owned<GdkPixbufAnimationIter> position(gdk_pixbuf_animation_get_iter(animation, &now));
    while (GdkPixbuf* picture = gdk_pixbuf_animation_iter_get_pixbuf(position.get())) {
        const int delay = gdk_pixbuf_animation_iter_get_delay_time(position.get());
        frames.push_back(toFrame(picture, delay));
        const bool isLast = gdk_pixbuf_animation_iter_on_currently_loading_frame(position.get());
        // Tested after the push, so the last frame is kept. A looping animation would otherwise
        // start over, and without a positive delay the clock could not reach another frame.
        if (isLast || delay <= 0 || frames.size() == kMaxFrames)
            break;
        // The clock counts microseconds: a delay of 100 adds 100000, exactly enough to reach the
        // next frame.
        g_time_val_add(&now, delay * G_TIME_SPAN_MILLISECOND);
        gdk_pixbuf_animation_iter_advance(position.get(), &now);
    }
    return frames;
}
G_GNUC_END_IGNORE_DEPRECATIONS

} // namespace

std::vector<CursorFrame> decodeCursorFile(std::string_view bytes)
{
    const Owned<GdkPixbufLoader> loader(
        gdk_pixbuf_loader_new_with_type(bytes.starts_with("RIFF") ? "ani" : "ico", nullptr));
    if (!loader)
        return {};
    const bool isWritten =
        !bytes.empty() &&
        gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
    // A loader must be closed before it is released, even after a failed write, so the close comes
    // first in the condition.
    if (!gdk_pixbuf_loader_close(loader.get(), nullptr) || !isWritten)
        return {};

    GdkPixbufAnimation* animation = gdk_pixbuf_loader_get_animation(loader.get());
    return animation ? playOnce(animation) : std::vector<CursorFrame>();
}

} // namespace kro::platform::os
