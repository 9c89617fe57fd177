#pragma once

#include "engine/scene/Rect.h"
#include "engine/tools/IntrusiveSmartPointer.h"

#include <cstdint>

namespace kro::io {
class IStream;
}

namespace kro::render {
class RenderQueue;
}

namespace kro::scene {
class Camera;
class Scene;
} // namespace kro::scene

namespace kro::scene::layer {

/// One sheet of a scene's picture.
class ILayer : public tools::ReferenceCounter {
public:
    virtual ~ILayer() = default;

    /// `tools::hashString` of the class's name.
    [[nodiscard]] virtual std::uint64_t getClassKey() const = 0;

    /// Called once `getScene` is the scene that the layer belongs to.
    virtual void onAttached() {}
    /// Follows the scene's grid.
    virtual void resize(vec2i /*size*/, std::int32_t /*stride*/) {}
    virtual void setCamera(Camera* /*camera*/) {}

    /// Draws, or queues, what lies inside the view. The queue knows the camera.
    virtual void render(render::RenderQueue& queue, const Rect& view) = 0;
    virtual void clear() = 0;

    virtual void serialize(io::IStream& stream) const = 0;
    /// Throws when the stream is damaged; the layer is then usable but holds only a part of what was stored.
    virtual void deserialize(io::IStream& stream) = 0;

    /// Null before the layer is added to a scene, and after that scene is destroyed.
    [[nodiscard]] Scene* getScene() const { return m_scene; }
    virtual void setScene(Scene* scene) { m_scene = scene; }

    [[nodiscard]] bool isVisible() const { return m_isVisible; }
    void setVisible(bool isVisible) { m_isVisible = isVisible; }

    /// Whether the layer is written at all.
    [[nodiscard]] bool isStored() const { return m_isStored; }
    void setStored(bool isStored) { m_isStored = isStored; }

    /// Whether a terrain layer's stream holds its tiles and sub-layers besides its settings.
    [[nodiscard]] bool storesData() const { return m_storesData; }
    void setStoresData(bool storesData) { m_storesData = storesData; }

protected:
    explicit ILayer(Scene* scene = nullptr) : m_scene(scene) {}

private:
    Scene* m_scene;
    bool m_isVisible = true;
    bool m_isStored = true;
    bool m_storesData = true;
};

using LayerPtr = tools::TIntrusiveSmartPointer<ILayer>;

} // namespace kro::scene::layer
