#pragma once

#include "engine/tools/Vector.h"
#include "engine/tools/WeakRef.h"

#include <cstdint>

namespace kro::render {

/// What drawing needs to know of a camera.
class ICamera : public tools::Trackable {
public:
    /// The world point at the centre of the view.
    [[nodiscard]] virtual vec2f getPosition() const = 0;
    /// World units per pixel.
    [[nodiscard]] virtual float getZoom() const = 0;
    /// The highest visible height level.
    [[nodiscard]] virtual std::int32_t getLevel() const = 0;
    [[nodiscard]] virtual bool isFlipped() const = 0;
    [[nodiscard]] virtual vec2f getFlipExtent() const = 0;

    /// Where a world point is shown: a flipped camera turns the world by half a turn.
    [[nodiscard]] vec2f mirrorIfFlipped(vec2f point) const { return isFlipped() ? getFlipExtent() - point : point; }

protected:
    ~ICamera() = default;
};

} // namespace kro::render
