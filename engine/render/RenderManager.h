#pragma once

// The renderer. Its rules:
//
// - Everything here runs on the main thread; resources reach OpenGL from the loader through the resource manager.
// - All geometry passes through one set of vertex streams, which one Context at a time fills and nobody can overrun.
// - Nobody keeps an OpenGL name: holders of textures, programs and targets stay valid across a graphics reset.
// - A frame that loads nothing allocates nothing.

#include "engine/render/Image.h"
#include "engine/tools/IntrusiveSmartPointer.h"
#include "engine/tools/Singleton.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kro::render {

class Context;
class RenderQueue;
class RenderTarget;
class ShaderProgram;
class VertexStreams;

struct DeviceInfo {
    std::string vendor;
    std::string renderer;
    std::string version;
    std::string shadingLanguageVersion;
    std::vector<std::string> extensions;
};

/// Running totals since the render manager was made.
struct RenderStatistics {
    std::uint64_t drawCalls = 0;
    /// Pixels handed to the graphics card, whether for a new texture or over an existing one.
    std::uint64_t textureUploads = 0;
};

/// Needs the platform with its window open, and the resource manager. Contexts and targets must go before it does.
class RenderManager final : public tools::Singleton<RenderManager> {
public:
    RenderManager();
    ~RenderManager();

    /// Rebuilds state, programs and targets for a new window. The resource manager must have restored its part.
    void reset();

    [[nodiscard]] const DeviceInfo& getDeviceInfo() const { return m_deviceInfo; }
    [[nodiscard]] bool hasExtension(std::string_view name) const;
    void logDeviceInfo() const;
    [[nodiscard]] RenderStatistics& getStatistics() { return m_statistics; }

    /// Linked on first use; valid for as long as the render manager lives.
    [[nodiscard]] const ShaderProgram* getProgram(const std::string& vertexPath, const std::string& fragmentPath);

    /// A key that is already registered keeps its context.
    void addContext(tools::TIntrusiveSmartPointer<Context> context);
    /// By the `hashString` of its name; null when there is none.
    [[nodiscard]] Context* findContext(std::uint64_t key) const;
    void removeContext(std::uint64_t key);

    /// Sorts the queue and draws it in as few batches as its order allows. The queue stays filled.
    void renderQueue(RenderQueue& queue);
    /// Draws whatever any context has pending.
    void flush();
    /// Clears the colour to transparent black, and the depth.
    void clearScreen();
    /// What has been drawn into the window since its buffers were last swapped.
    [[nodiscard]] Image readScreen();

    /// Gives a target new textures for that size. A framebuffer that OpenGL refuses is a critical error.
    void createRenderTarget(RenderTarget& target, vec2i size, bool depth);
    void pushRenderTarget(RenderTarget& target);
    /// Takes the target out of the stack, wherever it is, and binds what is on top then, or the window.
    void popRenderTarget(RenderTarget& target);
    void clearRenderTargets();

    /// On, every quad is drawn whole, as its corners give it, instead of only the part of it that can show anything.
    /// The picture is the same either way; this is for comparing the two. Scripts cannot reach it.
    void setDrawsFullGeometry(bool isOn) { m_drawsFullGeometry = isOn; }
    [[nodiscard]] bool drawsFullGeometry() const { return m_drawsFullGeometry; }

    [[nodiscard]] vec2i getWindowSize() const { return m_windowSize; }
    /// The size of the target on top of the stack, or else of the window.
    [[nodiscard]] vec2i getViewportSize() const;
    /// The size of a texture that holds the window.
    [[nodiscard]] vec2i getFrameBufferSize() const;

private:
    friend Context;
    friend RenderTarget;

    using TargetPointer = tools::TIntrusiveSmartPointer<RenderTarget>;

    void queryDeviceInfo();
    void initState();

    /// Starts a pass from a clean slate and pushes its target.
    void enterContext(Context& context, std::size_t pass);
    /// Ends the current pass, popping the target that it pushed.
    void leaveContext();
    void bindAttributes(const ShaderProgram& program);

    /// Null while the window is bound.
    [[nodiscard]] RenderTarget* getTopTarget() const;
    void bindTopFramebuffer() const;
    void activateTopTarget();
    void clearBoundFramebuffer(color fill, bool depth);
    void clearTarget(const RenderTarget& target);
    /// Null reads the window.
    [[nodiscard]] Image read(const RenderTarget* target);

    DeviceInfo m_deviceInfo;
    RenderStatistics m_statistics;
    vec2i m_windowSize{0, 0};
    bool m_drawsFullGeometry = false;

    std::unique_ptr<VertexStreams> m_streams;
    /// The context whose geometry and textures wait to be drawn.
    Context* m_pendingContext = nullptr;
    bool m_isDrawingQueue = false;

    /// The context and pass whose state OpenGL has, and the target that the pass pushed.
    Context* m_currentContext = nullptr;
    std::size_t m_currentPass = 0;
    TargetPointer m_passTarget;
    /// One bit for each attribute location that is fed from a stream.
    std::uint32_t m_enabledAttributes = 0;

    std::map<std::pair<std::string, std::string>, std::unique_ptr<ShaderProgram>> m_programs;
    std::vector<RenderTarget*> m_targets;
    /// The last one is bound.
    std::vector<TargetPointer> m_targetStack;
    std::map<std::uint64_t, tools::TIntrusiveSmartPointer<Context>> m_contexts;
};

} // namespace kro::render
