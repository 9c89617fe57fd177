#pragma once

#include "engine/tools/Vector.h"

#include <memory>

namespace kro::render {
class Context;
}

namespace kro::scene {
class Sprite;
}

namespace kro::ui {

/// The mouse cursor that the engine draws itself while the system's is off. Scripts give it its brush and move it.
class UICursor {
public:
    UICursor();
    ~UICursor();

    /// In window pixels, from the top left.
    void setPosition(vec2i position) { m_position = position; }
    [[nodiscard]] vec2i getPosition() const { return m_position; }

    void setHardware(bool isHardware) { m_isHardware = isHardware; }
    [[nodiscard]] bool isHardware() const { return m_isHardware; }

    [[nodiscard]] scene::Sprite& getSprite() { return *m_sprite; }

    /// Draws nothing in hardware mode or without a brush.
    void draw(render::Context& context);

private:
    std::unique_ptr<scene::Sprite> m_sprite;
    vec2i m_position{0, 0};
    bool m_isHardware = true;
};

} // namespace kro::ui
