/*
 * Adds brushes and their textures to the scene manager of the test world, so that tests can make
 * sprites from plain images or a single colour.
 */
#include "tests/scene/support/SceneWorld.h"

#include "engine/scene/Camera.h"

namespace test {

using namespace kro;

SceneWorld::SceneWorld(std::uint32_t width, std::uint32_t height) : RenderWorld(width, height)
{
}

// The key must belong to a context the renderer knows, since the result is dereferenced unchecked.
render::Context& SceneWorld::getContext(std::uint64_t key)
{
    return *getRenderer().findContext(key);
}

scene::Brush* SceneWorld::addBrush(const std::string& name, const render::Image& image, int frames,
                                   scene::BrushRecord record)
{
    record.name = name;
    record.id = tools::hashString(name);
    if (record.materialKey == 0)
        record.materialKey = scene::material::kSprite;
    for (int frame = 0; frame < frames; ++frame) {
        const float share = 1.0F / frames;
        // An image of 64 by 16 with four frames gives parts of 16 by 16; frame 1 spans 0.25 to 0.5
        // of the width.
        const vec2f size = vec2f(image.getSize()) * vec2f(share, 1);
        record.parts.push_back({{frame * share, (frame + 1) * share, 1, 0}, scene::Rect::around({0, 0}, size / 2.0F)});
    }
    m_sceneManager.addBrush(std::make_unique<scene::Brush>(std::move(record), addTexture(name + ".png", image)));
    return m_sceneManager.getBrush(name);
}

scene::Brush* SceneWorld::addBrush(const std::string& name, color fill, vec2i size)
{
    return addBrush(name, render::Image(size, fill));
}

void SceneWorld::resetGraphics()
{
    RenderWorld::resetGraphics();
    // Comes after the base class has finished its own reset.
    scene::Camera::resizeAll();
}

} // namespace test
