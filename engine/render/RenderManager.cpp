/*
 * Keeps the OpenGL state that the renderer shares and draws queues of nodes through it in batches.
 * Each node's writer adds geometry by way of its context, and the batch stays pending until
 * textures or vertices no longer fit, a node ends it or the queue is through; flush() then hands
 * it to the pending context. Entering a pass first leaves the one before, so at most one pass has
 * its target on the stack. After a graphics reset, reset() drops pending work, then rebuilds
 * state, programs and targets in that order.
 */
#include "engine/render/RenderManager.h"

#include "engine/platform/IPlatform.h"
#include "engine/platform/os/Memory.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/TextureResource.h"
#include "engine/render/VertexStreams.h"
#include "engine/resource/ResourceManager.h"
#include "engine/tools/Log.h"
#include "engine/tools/ScopeExit.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>

namespace kro::render {
namespace {

constexpr std::string_view kLogTag = "Renderer";
/// A software rasteriser takes the memory for a frame's bins from the heap and frees it once the frame is drawn:
/// about 10 MiB for 40,000 small triangles. Handed back to the system, it would be faulted in page by page in the next
/// frame, which costs the drawing thread more than binning the triangles does.
constexpr std::size_t kKeptFreeHeapBytes = std::size_t{64} << 20;

// OpenGL answers a failed query with null, from which no std::string may be built; it becomes an
// empty text.
std::string toText(const GLubyte* text)
{
    return text ? reinterpret_cast<const char*>(text) : "";
}

GLuint getInteger(GLenum name)
{
    // A failed query writes nothing, so the 0 stands and a loop over the count does not run.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return static_cast<GLuint>(value);
}

void registerResourceTypes(resource::ResourceManager& resources)
{
    for (const char* extension : {"vs", "fs"})
        resources.registerType<ShaderResource>(extension);
    for (const char* extension : {"png", "PNG", "tga", "TGA", "jpg", "JPG"})
        resources.registerType<TextureResource>(extension);
}

} // namespace

RenderManager::RenderManager()
{
    platform::os::keepFreedHeapMemory(kKeptFreeHeapBytes);
    queryDeviceInfo();
    registerResourceTypes(resource::ResourceManager::instance());
    // Must come before initState(), which binds the positions from these streams.
    m_streams = VertexStreams::allocate();
    initState();
}

RenderManager::~RenderManager()
{
    // Contexts and targets call back when they go, so they go while everything else is still there.
    clearRenderTargets();
    m_contexts.clear();
    glDisableClientState(GL_VERTEX_ARRAY);
    glUseProgram(0);
}

void RenderManager::queryDeviceInfo()
{
    m_deviceInfo.vendor = toText(glGetString(GL_VENDOR));
    m_deviceInfo.renderer = toText(glGetString(GL_RENDERER));
    m_deviceInfo.version = toText(glGetString(GL_VERSION));
    m_deviceInfo.shadingLanguageVersion = toText(glGetString(GL_SHADING_LANGUAGE_VERSION));
    for (GLuint index = 0, count = getInteger(GL_NUM_EXTENSIONS); index < count; ++index)
        m_deviceInfo.extensions.push_back(toText(glGetStringi(GL_EXTENSIONS, index)));
}

bool RenderManager::hasExtension(std::string_view name) const
{
    // Compares whole names, so the beginning of a longer extension name does not match.
    return std::ranges::find(m_deviceInfo.extensions, name) != m_deviceInfo.extensions.end();
}

void RenderManager::logDeviceInfo() const
{
    tools::logInfo(kLogTag, "Vendor: ", m_deviceInfo.vendor);
    tools::logInfo(kLogTag, "Device: ", m_deviceInfo.renderer);
    tools::logInfo(kLogTag, "Version: ", m_deviceInfo.version);
    tools::logInfo(kLogTag, "Shader Version: ", m_deviceInfo.shadingLanguageVersion);
    tools::logInfo(kLogTag, "Framebuffer Support: ", hasExtension("GL_EXT_framebuffer_object") ? "Yes" : "No");
}

// Runs at the start and after each reset, both times with an empty target stack. It reads the
// window size anew, and reset() then sizes the targets that follow the window by it.
void RenderManager::initState()
{
    const VideoMode& mode = IPlatform::instance().getVideoMode();
    m_windowSize = vec2i(mode.width, mode.height);
    activateTopTarget();
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
    glDepthFunc(GL_LEQUAL);
    // Where the alpha test is on, wholly transparent pixels are dropped and leave no depth behind
    // either.
    glAlphaFunc(GL_GREATER, 0);
    m_streams->bindPositions();
}

void RenderManager::reset()
{
    // What is pending was meant for a picture that is gone.
    m_streams->clear();
    flush();
    m_currentContext = nullptr;
    // Dropped without leaveContext(), whose pop would bind a target that has not been rebuilt yet.
    m_passTarget.reset();
    m_targetStack.clear();
    initState();

    // Links the same objects again, so pointers handed out by getProgram() stay valid.
    for (const auto& [paths, program] : m_programs)
        program->link();

    // In a new context the old names mean nothing and deleting them is harmless, but only until it hands them out.
    for (RenderTarget* target : m_targets)
        target->deleteFramebuffer();
    // A loop of its own: if each target were deleted and made in one go, the first could be given
    // name 2 and the second then delete 2 as its own old name.
    for (RenderTarget* target : m_targets) {
        const bool followsWindow = target->m_sizing == RenderTarget::Sizing::FollowsWindow;
        createRenderTarget(*target, followsWindow ? m_windowSize : target->getSize(), target->hasDepth());
    }
}

vec2i RenderManager::getFrameBufferSize() const
{
    return computeTextureSize(m_windowSize);
}

const ShaderProgram* RenderManager::getProgram(const std::string& vertexPath, const std::string& fragmentPath)
{
    auto paths = std::pair(vertexPath, fragmentPath);
    if (const auto cached = m_programs.find(paths); cached != m_programs.end())
        return cached->second.get();

    auto program = std::make_unique<ShaderProgram>(vertexPath, fragmentPath);
    program->link();
    return m_programs.emplace(std::move(paths), std::move(program)).first->second.get();
}

void RenderManager::addContext(tools::TIntrusiveSmartPointer<Context> context)
{
    // Read before the pointer is moved from; as arguments of one call, the two would have no fixed
    // order. The context must not be null.
    const std::uint64_t key = context->getKey();
    m_contexts.emplace(key, std::move(context));
}

Context* RenderManager::findContext(std::uint64_t key) const
{
    const auto entry = m_contexts.find(key);
    return entry != m_contexts.end() ? entry->second.get() : nullptr;
}

void RenderManager::removeContext(std::uint64_t key)
{
    m_contexts.erase(key);
}

void RenderManager::enterContext(Context& context, std::size_t pass)
{
    leaveContext();
    m_currentContext = &context;
    m_currentPass = pass;
    context.m_appliedSwitches.reset();
    // Held here so that leaveContext() pops the target that was pushed, even if the pass has been
    // given another since.
    m_passTarget = context.passes[pass].target;
    if (m_passTarget)
        pushRenderTarget(*m_passTarget);
}

void RenderManager::leaveContext()
{
    m_currentContext = nullptr;
    // Emptied before the pop, so that a pass is popped once; the local pointer keeps the target
    // alive until then.
    if (const TargetPointer target = std::move(m_passTarget))
        popRenderTarget(*target);
}

void RenderManager::bindAttributes(const ShaderProgram& program)
{
    std::uint32_t enabled = 0;
    for (std::size_t index = 0; index < kAttributeCount; ++index) {
        const auto attribute = static_cast<Attribute>(index);
        const std::int32_t location = program.getLocation(attribute);
        if (location != ShaderProgram::kAbsent && m_streams->bind(attribute, static_cast<GLuint>(location))) {
            glEnableVertexAttribArray(static_cast<GLuint>(location));
            // The mask has 32 bits, so locations must lie below 32.
            enabled |= 1U << location;
        }
    }
    // Turns off what an earlier program used and this one does not, lowest bit first. With 0b0111
    // enabled before and 0b0101 now, 0b0010 is left, which disables location 1.
    for (std::uint32_t stale = m_enabledAttributes & ~enabled; stale != 0; stale &= stale - 1)
        glDisableVertexAttribArray(static_cast<GLuint>(std::countr_zero(stale)));
    m_enabledAttributes = enabled;
}

void RenderManager::flush()
{
    if (m_pendingContext)
        m_pendingContext->flush();
}

void RenderManager::renderQueue(RenderQueue& queue)
{
    flush();
    queue.sort();
    m_isDrawingQueue = true;
    // Also clears the flag when a writer throws. The last flush still runs with it set.
    const tools::ScopeExit endDrawing([this] { m_isDrawingQueue = false; });

    // Null at first, so the first node sets this queue's camera even if its context is the one
    // used last.
    const Context* batchContext = nullptr;
    for (std::size_t index = 0; index < queue.getSize(); ++index) {
        const RenderNode* node = queue.fetch(index);
        if (!node || !node->context)
            continue;

        Context& context = *node->context;
        if (&context != batchContext) {
            context.setCamera(queue.getCamera());
            batchContext = &context;
        }
        // Most nodes join the pending batch with textures that it binds already.
        const bool joins = &context == m_pendingContext && m_streams->hasRoomFor(node->vertexCount, 0) &&
                           context.holdsTextures(node->textures);
        if (!joins && (!context.mergeTextures(node->textures) || !m_streams->hasRoomFor(node->vertexCount, 0))) {
            flush();
            // Repeated even if the first merge succeeded and only the vertices lacked room,
            // because the flush has ended the batch that took the textures.
            context.mergeTextures(node->textures);
        }

        // The writer may destroy its node.
        const bool endsBatch = node->endsBatch;
        // Called unchecked: a node with a context needs a writer too.
        node->writer(node->user, context);
        if (endsBatch)
            flush();
    }
    // Leaves nothing pending that a later change of target or camera could affect.
    flush();
}

} // namespace kro::render
