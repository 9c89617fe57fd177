#pragma once

#include "engine/resource/IResource.h"

#include <string_view>

namespace kro::render {

/// A compiled GLSL 1.30 file: a vertex shader by the extension "vs", else a fragment shader.
///
/// The file has no version line, since a prefix is put before it. Any failure is a critical error.
class ShaderResource final : public resource::IResource {
public:
    explicit ShaderResource(std::string name);

    /// 0 when the driver refused the source without saying why.
    [[nodiscard]] std::uint32_t getGlName() const { return m_glName; }

    [[nodiscard]] resource::ResourceFlags getFlags() const override { return {}; }
    resource::ResourceState load() override;
    void unload() override;
    void releaseDevice() override;
    void restore() override;

private:
    [[nodiscard]] bool isVertexShader() const;
    void compile(std::string_view source);

    std::uint32_t m_glName = 0;
};

} // namespace kro::render
