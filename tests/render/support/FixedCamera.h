/*
 * Gives render tests a camera whose position, zoom, level and flip extent are public fields: a
 * test assigns them and the code under test reads them back through the ICamera getters.
 */
#pragma once

#include "engine/render/ICamera.h"

namespace test {

/// A camera that is nothing but its values.
struct FixedCamera final : kro::render::ICamera {
    [[nodiscard]] kro::vec2f getPosition() const override { return position; }
    [[nodiscard]] float getZoom() const override { return zoom; }
    [[nodiscard]] std::int32_t getLevel() const override { return level; }
    [[nodiscard]] kro::vec2f getFlipExtent() const override { return flipExtent; }
    // The flag lives in the base class, hence a setter instead of a field.
    void setFlipped(bool isFlipped) { m_isFlipped = isFlipped; }

    kro::vec2f position{0, 0};
    float zoom = 1;
    std::int32_t level = 0;
    kro::vec2f flipExtent{0, 0};
};

} // namespace test
