/*
 * Holds one sheet entry and derives from it what drawing asks for: bounds, image size, loop
 * pauses, a grey tint and outlines. The texture is known by plain pointer from the start, but a
 * handle to it exists only between the first reference to the brush and the last release. Outlines
 * are cached for all frames under the coverage revision they were found from, and both are
 * replaced together when that revision moves on.
 */
#include "engine/scene/Brush.h"

#include "engine/render/RenderManager.h"
#include "engine/resource/ResourceManager.h"
#include "engine/tools/Math.h"
#include "engine/tools/Random.h"

namespace kro::scene {

Brush::Brush(BrushRecord record, render::TextureResource* texture)
    : m_record(std::move(record))
    , m_texture(texture)
    , m_context(render::RenderManager::instance().findContext(m_record.materialKey))
{
    // The bounds start as a rectangle of size zero at the origin, which is how the anchor comes to
    // lie inside them.
    for (const BrushPart& part : m_record.parts)
        m_bounds = m_bounds.joinedWith(part.geometry);
}

Brush::~Brush() = default;

vec2i Brush::getImageSize() const
{
    const vec2i stated = m_record.imageSize;
    const vec2f measured = m_bounds.getSize();
    // Each side falls back on its own: a stated size of 64 by 0 with bounds of 50 by 32 gives 64
    // by 32.
    return {stated.x != 0 ? stated.x : tools::toInt32(measured.x),
            stated.y != 0 ? stated.y : tools::toInt32(measured.y)};
}

std::uint32_t Brush::drawLoopPauseMs() const
{
    if (m_record.pauseEndMs <= m_record.pauseStartMs)
        return 0;
    // The test above keeps the span from being 0, which the modulo could not take, or from
    // wrapping around. A range of 100 to 300 gives 100 to 299, as the end itself is never drawn.
    const std::uint32_t spanMs = m_record.pauseEndMs - m_record.pauseStartMs;
    return m_record.pauseStartMs + static_cast<std::uint32_t>(tools::random()) % spanMs;
}

color Brush::getGreyColor() const
{
    // The three weights add up to 0.9, so white turns into a grey of about nine tenths of the
    // maximum. The alpha is kept.
    constexpr float kChannelWeight = 0.3F;
    constexpr float kStep = 1.0F / color::kMax;
    const color tint = m_record.tint;
    const double sum = double{tint.r * kStep} + tint.g * kStep + tint.b * kStep;
    const std::uint8_t grey = tools::toByte(static_cast<float>(sum * kChannelWeight) * color::kMax);
    return {grey, grey, grey, tint.a};
}

void Brush::onFirstReference()
{
    if (m_texture)
        m_textureInUse = resource::ResourceManager::instance().getInBackground(*m_texture);
}

void Brush::onLastRelease()
{
    m_textureInUse.reset();
}

const render::Outlines* Brush::findOutlinesAnew(std::size_t frame) const
{
    const render::CoverageMask* coverage = m_texture ? m_texture->getCoverage() : nullptr;
    if (!coverage || frame >= m_record.parts.size())
        return nullptr;
    // One revision stands for the whole array, so all frames are redone in one go and the revision
    // is noted only after that.
    if (m_outlineRevision != m_texture->getCoverageRevision()) {
        m_outlines.resize(m_record.parts.size());
        for (std::size_t i = 0; i < m_outlines.size(); ++i)
            m_outlines[i] = coverage->findOutlines(m_record.parts[i].textureRect);
        m_outlineRevision = m_texture->getCoverageRevision();
    }
    // Drawing a whole rectangle as an outline would only cost time.
    return m_outlines[frame].isWhole ? nullptr : &m_outlines[frame];
}

} // namespace kro::scene
