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
    /// Asked by every sprite that is drawn, so it is a value rather than a call.
    [[nodiscard]] bool isFlipped() const { return m_isFlipped; }
    [[nodiscard]] virtual vec2f getFlipExtent() const = 0;

    /// Where a world point is shown: a flipped camera turns the world by half a turn.
    [[nodiscard]] vec2f mirrorIfFlipped(vec2f point) const { return isFlipped() ? getFlipExtent() - point : point; }

protected:
    ~ICamera() = default;

    /// Kept by the camera that implements this.
    bool m_isFlipped = false;
};

} // namespace kro::render
