/*
 * Backs a render target with a framebuffer, a colour texture and, on request, a depth texture.
 * Pushing, clearing and reading go through the RenderManager, which lists the living targets so
 * that it can rebuild them after a graphics reset. The size in use and the size of the textures
 * are separate: fit() changes the first freely and calls create() only when the second is too
 * small.
 */
#include "engine/render/RenderTarget.h"

#include "engine/render/ProceduralTextureResource.h"
#include "engine/render/RenderManager.h"
#include "engine/tools/ByteBuffer.h"
#include "engine/tools/CriticalError.h"

#include <epoxy/gl.h>
#include <glm/common.hpp>

#include <algorithm>

namespace kro::render {
namespace {

using Format = ProceduralTextureResource::Format;

constexpr vec2i kDefaultSize{512, 512};

/// Gives the texture, which is made if need be, new storage and attaches it to the bound framebuffer.
bool attach(std::unique_ptr<ProceduralTextureResource>& texture, GLenum attachment, Format format, vec2i size)
{
    if (!texture) {
        texture = std::make_unique<ProceduralTextureResource>();
        texture->setTextureFlags({});
        // RenderManager::reset() has the whole target made anew, textures included.
        texture->recreateOnRestore = false;
    }
    // Should OpenGL refuse the size, the old storage must not pass for the new.
    texture->unload();
    texture->setPixels(format, {}, computeTextureSize(size));
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture->getGlName(), 0);
    // The status is that of the whole framebuffer, so a fault in the other attachment fails here
    // too.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

} // namespace

RenderTarget::RenderTarget(Sizing sizing) : m_sizing(sizing)
{
    RenderManager& renderer = RenderManager::instance();
    renderer.createRenderTarget(*this, sizing == Sizing::Fixed ? kDefaultSize : renderer.getWindowSize(), false);
    // Listed only once created: if creation throws, no destructor runs to take the pointer out
    // again.
    renderer.m_targets.push_back(this);
}

RenderTarget::~RenderTarget()
{
    deleteFramebuffer();
    if (RenderManager* renderer = RenderManager::find())
        std::erase(renderer->m_targets, this);
}

void RenderTarget::create(vec2i size, bool depth)
{
    m_size = glm::max(size, 0);
    if (m_framebuffer == 0)
        glGenFramebuffers(1, &m_framebuffer);
    // Stays bound on return; fit() binds the top of the stack again for that reason.
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);

    // A depth texture of the old size could make the framebuffer incomplete.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    if (!attach(m_colorTexture, GL_COLOR_ATTACHMENT0, Format::Rgba, m_size))
        raiseCriticalError("Failed to create FrameBuffer!");
    if (!depth)
        m_depthTexture.reset();
    else if (!attach(m_depthTexture, GL_DEPTH_ATTACHMENT, Format::Depth, m_size))
        raiseCriticalError("Failed to attach depth component to FrameBuffer!");
}

void RenderTarget::deleteFramebuffer()
{
    // Name 0 is ignored, so a second call does nothing. The 0 set below makes create() ask for a
    // new name.
    glDeleteFramebuffers(1, &m_framebuffer);
    m_framebuffer = 0;
}

void RenderTarget::fit(vec2i size)
{
    RenderManager& renderer = RenderManager::instance();
    // Pending geometry may draw into or from the texture whose storage is about to be replaced.
    renderer.flush();
    const vec2i capacity = m_colorTexture->getSize();
    // Grows each side by itself and never shrinks. With textures of 512 by 512, a fit to 600 by
    // 100 asks for 600 by 512, and the line below then sets the size in use to 600 by 100.
    if (size.x > capacity.x || size.y > capacity.y)
        create(glm::max(size, capacity), hasDepth());
    m_size = glm::max(size, 0);
    renderer.bindTopFramebuffer();
}

void RenderTarget::push()
{
    RenderManager::instance().pushRenderTarget(*this);
}

void RenderTarget::clear()
{
    RenderManager::instance().clearTarget(*this);
}

Image RenderTarget::readImage() const
{
    return RenderManager::instance().read(this);
}

std::vector<std::uint8_t> RenderTarget::readPixels() const
{
    Image image = readImage();
    // PNG stores colours not multiplied by alpha: a red of 64 at alpha 128 becomes about 128.
    if (isPremultiplied)
        image.unpremultiply();
    return image.encodePng();
}

std::size_t RenderTarget::readPixelsInto(tools::ByteBuffer& buffer) const
{
    const std::vector<std::uint8_t> png = readPixels();
    std::ranges::copy(png, buffer.reserve(png.size()));
    return png.size();
}

} // namespace kro::render
