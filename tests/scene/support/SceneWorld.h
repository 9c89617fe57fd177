#pragma once

#include "engine/scene/Brush.h"
#include "engine/scene/SceneManager.h"
#include "tests/render/support/RenderWorld.h"

namespace test {

/// The engine up to the scene manager, with no brushes yet.
class SceneWorld : public RenderWorld {
public:
    explicit SceneWorld(std::uint32_t width = 640, std::uint32_t height = 480);

    [[nodiscard]] kro::scene::SceneManager& getSceneManager() { return m_sceneManager; }
    /// One of the standard contexts.
    [[nodiscard]] kro::render::Context& getContext(std::uint64_t key = kro::scene::material::kSprite);

    /// A brush of the material "Sprite" with a texture of its own. Its frames lie side by side in the image, and each
    /// is centred on the anchor. `record` gives the rest, and the material too if it names one.
    kro::scene::Brush* addBrush(const std::string& name, const kro::render::Image& image, int frames = 1,
                                kro::scene::BrushRecord record = {});
    /// One frame of one colour.
    kro::scene::Brush* addBrush(const std::string& name, kro::color fill, kro::vec2i size = {16, 16});

    void resetGraphics() override;

private:
    kro::scene::SceneManager m_sceneManager;
};

} // namespace test
