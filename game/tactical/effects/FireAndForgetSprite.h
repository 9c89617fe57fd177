#pragma once

#include "game/tactical/effects/TimedSprite.h"

namespace game::tactical {

/// Shows for a while, then fades. It ends when it has faded and its animation has finished.
class FireAndForgetSprite final : public TimedSprite, public kro::tools::Pooled<FireAndForgetSprite, 5, 1> {
public:
    static constexpr std::uint64_t kClassKey = kro::tools::hashString("FireAndForgetSprite");

    FireAndForgetSprite(kro::scene::Brush* brush, float startScale, float endScale, std::uint32_t delayMs,
                        std::uint32_t fadeMs);

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    /// Keeps the start scale.
    void render(kro::render::RenderQueue& queue) override;
    /// Grows to the end scale.
    void draw(kro::render::Context& context) override;

private:
    /// False when the effect is over.
    [[nodiscard]] bool advance();

    float m_startScale;
    float m_endScale;
    std::uint32_t m_delayMs;
    std::uint32_t m_fadeMs;
    bool m_hasBegunToFade = false;
};

} // namespace game::tactical
