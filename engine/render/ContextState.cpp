// How a context's settings become OpenGL state.

#include "engine/render/Context.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TextureResource.h"
#include "engine/render/VertexStreams.h"

#include <epoxy/gl.h>

#include <cassert>
#include <cmath>

namespace kro::render {
namespace {

void setEnabled(GLenum capability, bool enabled)
{
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

// Flushes, enters the context and only then compares the settings with what OpenGL was last told.
// Flushing and entering can both change OpenGL's state and the records kept here, so comparing any
// earlier could skip a change that is needed.
void Context::apply(std::size_t pass)
{
    const auto& [program, target] = passes[pass];
    assert(program);
    if (!m_renderer.m_streams->isEmpty())
        m_renderer.flush();

    // A pass's target must be both the one entered last and still on top of the stack; if another
    // was pushed above it since, the context is entered again. A pass without a target draws into
    // whatever is on top.
    const bool isTargetBound = m_renderer.m_passTarget == target && (!target || m_renderer.getTopTarget() == target);
    if (m_renderer.m_currentContext != this || m_renderer.m_currentPass != pass || !isTargetBound)
        m_renderer.enterContext(*this, pass);

    const Switches switches{blendMode, depthMode, scissor, culling, program};
    if (m_appliedSwitches != switches) {
        applySwitches(switches);
        m_appliedSwitches = switches;
        // Each program object holds its own uniform values, so after a change of program the old
        // record says nothing about the new one.
        m_appliedUniforms.reset();
    }

    const Uniforms uniforms = computeUniforms();
    // The offset table is not part of Uniforms, so a change in it would go unnoticed; one that is
    // not empty is sent with each apply.
    if (m_appliedUniforms != uniforms || !offsetTable.empty()) {
        sendUniforms(*program, uniforms);
        m_appliedUniforms = uniforms;
    }
    bindTextures();
}

void Context::applySwitches(const Switches& switches) const
{
    setEnabled(GL_SCISSOR_TEST, scissor.has_value());
    if (scissor)
        glScissor(scissor->origin.x, scissor->origin.y, scissor->size.x, scissor->size.y);
    setEnabled(GL_CULL_FACE, culling);
    applyBlendMode();
    applyDepthMode();
    // The program must be current before sendUniforms runs, as the glUniform calls write to the
    // program in use.
    glUseProgram(switches.program->getGlName());
    m_renderer.bindAttributes(*switches.program);
}

void Context::applyBlendMode() const
{
    setEnabled(GL_BLEND, blendMode != BlendMode::Opaque);
    // A transparent fragment adds nothing anyway, so additive drawing takes the alpha test as it finds it.
    if (blendMode != BlendMode::Additive)
        setEnabled(GL_ALPHA_TEST, blendMode != BlendMode::Opaque);

    switch (blendMode) {
    case BlendMode::Opaque:
        break;
    case BlendMode::Alpha:
        // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
        // = 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case BlendMode::Premultiplied:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::AlphaAccumulate:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
        break;
    }
}

void Context::applyDepthMode() const
{
    setEnabled(GL_DEPTH_TEST, depthMode != DepthMode::Off);
    // OpenGL writes no depth while the depth test is off, so Write keeps the test on and lets
    // every fragment pass. The other modes let equal depth pass too, so later geometry covers
    // earlier geometry at the same depth.
    glDepthFunc(depthMode == DepthMode::Write ? GL_ALWAYS : GL_LEQUAL);
    glDepthMask(depthMode == DepthMode::Write || depthMode == DepthMode::TestAndWrite);
}

Context::Uniforms Context::computeUniforms() const
{
    Uniforms uniforms{ambientColor, texturing, seed, {}, offset, translation, factor, level};
    float zoom = 1;
    if (const ICamera* camera = getCamera()) {
        // Whole pixels keep the pictures sharp while the camera glides.
        const vec2f position = camera->getPosition();
        uniforms.translation = {std::round(position.x), std::round(position.y)};
        uniforms.factor = zoom = camera->getZoom();
        uniforms.level = camera->getLevel();
    }
    constexpr float kClipSpan = 2;
    const vec2f extent = scaleToTarget ? vec2f(m_renderer.getViewportSize()) : vec2f(scale);
    // Clip space runs from -1 to 1. With a viewport 800 pixels wide and a zoom of 2, 2 / 2 / 800 =
    // 0.00125, so 1600 world units span the full width of 2.
    uniforms.scale = {kClipSpan / zoom / extent, 1 / scale.z};
    return uniforms;
}

// OpenGL ignores what is sent to an absent location.
void Context::sendUniforms(const ShaderProgram& program, const Uniforms& uniforms) const
{
    // Sampler i reads unit i, so a texture's index in `m_textures` is also its index in the
    // shader's array.
    constexpr std::array<GLint, kTextureUnits> kSamplerUnits{0, 1, 2, 3, 4, 5, 6, 7};
    constexpr float kFull = color::kMax;
    const color ambient = uniforms.ambientColor;
    const vec2f frameBufferSize = m_renderer.getFrameBufferSize();
    const auto at = [&program](Uniform name) { return program.getLocation(name); };

    glUniform4f(at(Uniform::AmbientColor), ambient.r / kFull, ambient.g / kFull, ambient.b / kFull, ambient.a / kFull);
    glUniform1i(at(Uniform::UseTexturing), uniforms.texturing);
    glUniform1iv(at(Uniform::TexSamplers), kSamplerUnits.size(), kSamplerUnits.data());
    glUniform3f(at(Uniform::Seed), uniforms.seed.x, uniforms.seed.y, uniforms.seed.z);
    glUniform1i(at(Uniform::Level), uniforms.level);
    glUniform2f(at(Uniform::FrameBufferSize), frameBufferSize.x, frameBufferSize.y);
    glUniform3f(at(Uniform::Scale), uniforms.scale.x, uniforms.scale.y, uniforms.scale.z);
    glUniform2f(at(Uniform::Offset), uniforms.offset.x, uniforms.offset.y);
    if (!offsetTable.empty())
        glUniform2fv(at(Uniform::OffsetTable), static_cast<GLsizei>(offsetTable.size()), &offsetTable.front().x);
    glUniform2f(at(Uniform::Translation), uniforms.translation.x, uniforms.translation.y);
    glUniform1f(at(Uniform::Factor), uniforms.factor);
}

// Backwards, which leaves unit 0 active for uploads.
void Context::bindTextures() const
{
    // The test comes before the decrement, so the unsigned counter stops after unit 0, and an
    // empty table binds nothing.
    for (GLenum unit = m_textureCount; unit-- > 0;) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, m_textures[unit]->getGlName());
    }
}

} // namespace kro::render
