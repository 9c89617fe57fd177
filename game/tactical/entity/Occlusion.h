#pragma once

#include <cstdint>

namespace game {
struct SpriteOcclusion;
}

namespace game::tactical {

class Tile;

/// The nearest thing behind a tile, as the camera looks, that a tall sprite on that tile would hide from the player.
class Occlusion {
public:
    /// Nothing is hidden.
    Occlusion() = default;
    explicit Occlusion(const Tile& front);

    [[nodiscard]] bool affects(const SpriteOcclusion& sprite) const;

private:
    /// 0 when there is nothing.
    std::int32_t m_rowsBehind = 0;
    std::int64_t m_levelsHigher = 0;
};

} // namespace game::tactical
