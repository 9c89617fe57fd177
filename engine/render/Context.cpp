// How a context collects geometry. ContextState.cpp has how it sets OpenGL up to draw it.

#include "engine/render/Context.h"

#include "engine/render/Outline.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TextureResource.h"
#include "engine/render/VertexStreams.h"
#include "engine/tools/Exception.h"
#include "engine/tools/Hash.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace kro::render {

Context::Context(std::string name)
    : m_renderer(RenderManager::instance())
    , m_name(std::move(name))
    , m_key(tools::hashString(m_name))
{
}

Context::~Context()
{
    if (!RenderManager::find())
        return;
    flush();
    if (m_renderer.m_currentContext == this)
        m_renderer.leaveContext();
}

tools::TIntrusiveSmartPointer<Context> Context::createBlended(std::string name, const std::string& vertexPath,
                                                              const std::string& fragmentPath, float depthScale)
{
    auto context = tools::makeIntrusive<Context>(std::move(name));
    context->passes[0].program = RenderManager::instance().getProgram(vertexPath, fragmentPath);
    context->scale.z = depthScale;
    context->scaleToTarget = true;
    context->blendMode = BlendMode::Alpha;
    return context;
}

void Context::addQuadAnyway(const Quad& quad, TextureResource* texture)
{
    const Outline* outline = nullptr;
    if (texture) {
        // Waiting for the loader may flush, so this comes before any room is made.
        texture->ensureOnDevice();
        if (quad.outlines && !m_renderer.drawsFullGeometry()) {
            outline = findOutline(quad, *texture);
            if (outline && outline->count == 0)
                return;
        }
    }
    const std::size_t vertices = outline ? outline->count : VertexStreams::kQuadVertices;
    const std::size_t indices = outline ? outline->triangleCount * std::size_t{3} : VertexStreams::kQuadIndices.size();
    makeRoom(vertices, indices);
    std::uint8_t unit = 0;
    if (texture) {
        std::optional<std::uint8_t> found = tryAddTexture(*texture);
        if (!found) {
            // The table is full: what is pending is drawn, and this starts the next batch.
            flush();
            makeRoom(vertices, indices);
            found = tryAddTexture(*texture);
        }
        unit = *found;
    }
    if (outline)
        m_renderer.m_streams->writeOutlined(quad, *outline, unit);
    else
        m_renderer.m_streams->writeQuad(quad, unit);
}

const Outline* Context::findOutline(const Quad& quad, const TextureResource& texture) const
{
    // Only blending leaves a fully transparent fragment without effect, and only this scale is known here.
    if (blendMode == BlendMode::Opaque || !scaleToTarget)
        return nullptr;

    // Texels per pixel along the quad's sides, as the graphics card picks the mipmap level by them.
    const TextureRect& rect = quad.textureRect;
    const auto& [topLeft, bottomLeft, bottomRight, topRight] = quad.corners;
    const vec2f textureSize(texture.getSize());
    const float across = std::abs(rect.right - rect.left) * textureSize.x / glm::length(topRight - topLeft);
    const float down = std::abs(rect.bottom - rect.top) * textureSize.y / glm::length(bottomLeft - topLeft);
    const ICamera* camera = getCamera();
    const float worldPerPixel = camera ? camera->getZoom() : 1;
    const float texelsPerPixel = std::max(across, down) * worldPerPixel;
    if (!std::isfinite(texelsPerPixel))
        return nullptr;

    std::size_t coarsest = 0;
    if (texture.getCoarsestSampledLevel() != 0) {
        const float lod = std::log2(texelsPerPixel) + maxLodBias;
        // Magnified, only the finest level is read; above it, two neighbouring levels are blended.
        constexpr float kLodTolerance = 1e-3F;
        if (lod > kLodTolerance)
            coarsest = std::min<std::size_t>(static_cast<std::size_t>(lod) + 1, texture.getCoarsestSampledLevel());
    }
    if (coarsest >= Outlines::kLevels)
        return nullptr;
    // Shrunk further, rounding may move a sample past what the outline allows for.
    if (texelsPerPixel > Outlines::kMaxLevelTexelsPerPixel * static_cast<float>(1U << coarsest))
        return nullptr;
    if (coarsest == 0 && texelsPerPixel * Outlines::kMagnifiedPixelsPerTexel <= 1)
        return &findMagnifiedOutline(quad);
    return &quad.outlines->levels[coarsest];
}

const Outline& Context::findMagnifiedOutline(const Quad& quad) const
{
    const Outlines& outlines = *quad.outlines;
    // Blended by the source's alpha, a fragment whose alpha is 0 in 8 bits leaves the destination as it was.
    if (!alphaWithinTint || blendMode != BlendMode::Alpha)
        return outlines.magnified;
    const int alpha = std::max(quad.topColor.a, quad.bottomColor.a);
    for (std::size_t i = 0; i < Outlines::kFaintAlphas.size(); ++i) {
        if (Outlines::kFaintAlphas[i] * alpha <= Outlines::kMaxInvisibleAlphaProduct)
            return outlines.faint[i];
    }
    return outlines.magnified;
}

void Context::addShape(std::span<const vec2f> corners, std::span<const std::uint16_t> indices, color fill, Pivot pivot)
{
    makeRoom(corners.size(), indices.size());
    if (!m_renderer.m_streams->hasRoomFor(corners.size(), indices.size()))
        throw tools::Exception("Renderer", "A shape is larger than the vertex streams.");
    m_renderer.m_streams->writeShape(corners, indices, fill, pivot);
}

void Context::makeRoom(std::size_t vertices, std::size_t indices)
{
    if (m_renderer.m_pendingContext == this && m_renderer.m_streams->hasRoomFor(vertices, indices)) [[likely]]
        return;
    startBatch();
}

void Context::startBatch()
{
    m_renderer.flush();
    m_renderer.m_pendingContext = this;
    m_renderer.m_streams->setReadInputs(findReadInputs());
}

static_assert(kAttributeCount <= 32, "one bit for each attribute");

// Programs are settings too: whoever changes one flushes first, so these are the programs that will draw.
std::uint32_t Context::findReadInputs() const
{
    std::uint32_t attributes = 0;
    for (const Pass& pass : passes) {
        if (!pass.program)
            break;
        for (std::size_t index = 0; index < kAttributeCount; ++index) {
            if (pass.program->getLocation(static_cast<Attribute>(index)) != ShaderProgram::kAbsent)
                attributes |= 1U << index;
        }
    }
    return attributes;
}

void Context::flush()
{
    if (m_renderer.m_pendingContext != this)
        return;
    // Applying a pass flushes too, and must find nothing left to do.
    m_renderer.m_pendingContext = nullptr;

    VertexStreams& streams = *m_renderer.m_streams;
    const std::size_t passCount = m_renderer.m_isDrawingQueue ? kMaxPasses : 1;
    for (std::size_t pass = 0; pass < passCount && passes[pass].program && !streams.isEmpty(); ++pass) {
        apply(pass);
        streams.draw();
        ++m_renderer.m_statistics.drawCalls;
    }
    streams.clear();
    m_textureCount = 0;
}

std::uint8_t Context::addTexture(TextureResource* texture)
{
    if (!texture)
        return 0;
    // Waiting for the loader may flush, so this comes before the table is looked at.
    texture->ensureOnDevice();
    makeRoom(0, 0);
    if (const std::optional<std::uint8_t> unit = tryAddTexture(*texture))
        return *unit;
    flush();
    return addTexture(texture);
}

bool Context::mergeTextures(std::span<TextureResource* const> textures)
{
    makeRoom(0, 0);
    for (TextureResource* texture : textures) {
        if (!texture)
            break;
        if (!tryAddTexture(*texture))
            return false;
    }
    return true;
}

std::optional<std::uint8_t> Context::tryAddTexture(TextureResource& texture)
{
    if (const std::optional<std::uint8_t> unit = findTexture(texture))
        return unit;
    if (m_textureCount == m_textures.size())
        return std::nullopt;
    m_textures[m_textureCount] = &texture;
    return m_textureCount++;
}

} // namespace kro::render
