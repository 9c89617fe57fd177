// The render manager's framebuffers: the window's, and the stack of targets above it.

#include "engine/render/Context.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace kro::render {
namespace {

constexpr GLuint kWindowFramebuffer = 0;

// Leaves `framebuffer` bound, so the caller has to bind the top one again. OpenGL delivers the
// bottom row first, hence the flip.
Image readFramebuffer(GLuint framebuffer, vec2i size)
{
    Image image(size, {});
    if (!image.isEmpty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.getPixels().data());
        image.flipRows();
    }
    return image;
}

} // namespace

// Flushes first so that pending geometry still lands in the target it was added for, and binds the
// top one again so that drawing goes on there.
void RenderManager::createRenderTarget(RenderTarget& target, vec2i size, bool depth)
{
    flush();
    target.create(size, depth);
    bindTopFramebuffer();
}

void RenderManager::pushRenderTarget(RenderTarget& target)
{
    flush();
    m_targetStack.emplace_back(&target);
    activateTopTarget();
}

void RenderManager::popRenderTarget(RenderTarget& target)
{
    flush();
    if (m_targetStack.empty())
        return;
    const auto entry = std::find(m_targetStack.rbegin(), m_targetStack.rend(), &target);
    // The search runs backwards, so the topmost entry for this target goes, even from below
    // others. A reverse iterator's base is one place further on: in A, B, A the match for A is
    // index 2, its base is 3, and the next one's base is 2, the element to erase.
    if (entry != m_targetStack.rend())
        m_targetStack.erase(std::next(entry).base());
    // Runs even when nothing was removed. A target uncovered here is cleared again if its
    // `clearOnBind` is set.
    activateTopTarget();
}

void RenderManager::clearRenderTargets()
{
    flush();
    leaveContext();
    m_targetStack.clear();
    activateTopTarget();
}

RenderTarget* RenderManager::getTopTarget() const
{
    return m_targetStack.empty() ? nullptr : m_targetStack.back().get();
}

vec2i RenderManager::getViewportSize() const
{
    const RenderTarget* top = getTopTarget();
    return top ? top->getSize() : m_windowSize;
}

void RenderManager::bindTopFramebuffer() const
{
    const RenderTarget* top = getTopTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, top ? top->m_framebuffer : kWindowFramebuffer);
    const vec2i size = getViewportSize();
    glViewport(0, 0, size.x, size.y);
}

void RenderManager::activateTopTarget()
{
    bindTopFramebuffer();
    if (const RenderTarget* top = getTopTarget(); top && top->clearOnBind)
        clearBoundFramebuffer(top->clearColor, top->hasDepth());
}

void RenderManager::clearBoundFramebuffer(color fill, bool depth)
{
    constexpr float kFull = color::kMax;
    // glClear obeys the scissor test and the depth mask, so both are opened first. The current
    // context's record no longer matches after that, so it is dropped, and the next apply sets all
    // the switches again.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (m_currentContext)
        m_currentContext->m_appliedSwitches.reset();

    glClearColor(fill.r / kFull, fill.g / kFull, fill.b / kFull, fill.a / kFull);
    glClear(depth ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
}

void RenderManager::clearScreen()
{
    flush();
    leaveContext();
    clearBoundFramebuffer({0, 0, 0, 0}, true);
}

void RenderManager::clearTarget(const RenderTarget& target)
{
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, target.m_framebuffer);
    clearBoundFramebuffer(target.clearColor, target.hasDepth());
    bindTopFramebuffer();
}

Image RenderManager::readScreen()
{
    return read(nullptr);
}

Image RenderManager::read(const RenderTarget* target)
{
    // Pending geometry has to be drawn before it can show in the picture.
    flush();
    Image image = target ? readFramebuffer(target->m_framebuffer, target->getSize())
                         : readFramebuffer(kWindowFramebuffer, m_windowSize);
    bindTopFramebuffer();
    return image;
}

} // namespace kro::render
