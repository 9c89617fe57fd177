#pragma once

#include "engine/tools/ByteBuffer.h"
#include "engine/tools/IntrusiveSmartPointer.h"
#include "engine/tools/Singleton.h"

namespace kro::render {
class Context;
class RenderTarget;
} // namespace kro::render

namespace game {

class SpriteStack;

/// Makes pictures of entities for the HTML screens. Needs the render manager, and goes before it.
class SceneUIBridge final : public kro::tools::Singleton<SceneUIBridge> {
public:
    SceneUIBridge();
    ~SceneUIBridge();

    /// Writes a PNG image as large as the entity's largest sprites and returns its length; 0 when no sprite shows.
    [[nodiscard]] std::size_t renderEntity(SpriteStack& entity, kro::tools::ByteBuffer& buffer);

private:
    kro::tools::TIntrusiveSmartPointer<kro::render::RenderTarget> m_target;
    kro::tools::TIntrusiveSmartPointer<kro::render::Context> m_context;
};

} // namespace game
