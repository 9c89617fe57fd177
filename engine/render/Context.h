#pragma once

#include "engine/render/ICamera.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderManager.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureResource.h"
#include "engine/render/VertexStreams.h"
#include "engine/tools/IntrusiveSmartPointer.h"

#include <glm/vec3.hpp>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kro::render {

class RenderTarget;
struct Outline;

enum class BlendMode : std::uint8_t {
    Opaque,
    Alpha,
    Additive,
    Premultiplied,
    /// Colours blend as with Alpha; the alpha values add up.
    AlphaAccumulate,
};

enum class DepthMode : std::uint8_t { Off, Test, Write, TestAndWrite };

/// Window pixels from the lower left corner.
struct ScissorRect {
    vec2i origin{0, 0};
    vec2i size{0, 0};

    friend bool operator==(const ScissorRect&, const ScissorRect&) = default;
};

/// A named material, and the only way to put geometry on the screen.
///
/// - `addQuad` and `addShape` take any amount of geometry and any number of textures. What is pending is drawn first
///   when the streams or the texture table are full, so everything appears in the order in which it was added.
/// - Pending geometry is also drawn by `flush`, when another context is used, and when the render target changes.
/// - The settings that count are those at the time of the draw: flush before changing one between two quads.
class Context final : public tools::ReferenceCounter {
public:
    static constexpr std::size_t kMaxPasses = 2;

    struct Pass {
        /// Without one, neither this pass nor the next is drawn.
        const ShaderProgram* program = nullptr;
        /// Pushed while the pass is the current one.
        tools::TIntrusiveSmartPointer<RenderTarget> target;
    };

    explicit Context(std::string name);
    ~Context();

    /// A context of the usual kind: one pass, alpha blending, and one world unit to a pixel of whatever it draws into.
    [[nodiscard]] static tools::TIntrusiveSmartPointer<Context>
    createBlended(std::string name, const std::string& vertexPath, const std::string& fragmentPath, float depthScale);

    [[nodiscard]] const std::string& getName() const { return m_name; }
    [[nodiscard]] std::uint64_t getKey() const { return m_key; }

    /// The camera is not kept alive; once it is gone, the context has none.
    void setCamera(const ICamera* camera)
    {
        m_camera = camera;
        m_cameraAddress = m_camera.get();
        m_revocationsAtCamera = tools::Trackable::getRevocationCount();
    }
    [[nodiscard]] const ICamera* getCamera() const
    {
        // Asked for by every quad: while no handle has ended since it was set, the camera is still there.
        if (tools::Trackable::getRevocationCount() == m_revocationsAtCamera) [[likely]]
            return m_cameraAddress;
        return m_camera.get();
    }

    /// A texture that is not on the graphics card yet is loaded at once. With the quad's outlines, only the part of
    /// the quad that can show anything is drawn.
    [[gnu::always_inline]] void addQuad(const Quad& quad, TextureResource* texture)
    {
        if (!quad.outlines) [[likely]] {
            if (const std::optional<std::uint8_t> unit = findPendingUnit(texture)) [[likely]] {
                m_renderer.m_streams->writeQuad(quad, *unit);
                return;
            }
        }
        addQuadAnyway(quad, texture);
    }
    /// As `addQuad` for a whole quad of one colour, when the shaders read nothing else of a quad and nothing need be
    /// done first (`findPendingUnit`). False, with nothing added, when it is not that simple.
    [[gnu::always_inline]] bool addPlainQuad(const Quad::Corners& corners, const TextureRect& rect, color tint,
                                             TextureResource* texture)
    {
        if (!m_renderer.m_streams->isPlain() || !findPendingUnit(texture)) [[unlikely]]
            return false;
        m_renderer.m_streams->writePlainQuad(corners, rect, tint);
        return true;
    }
    /// Untextured triangles of one colour; `indices` count from the first corner. One shape must fit the streams.
    void addShape(std::span<const vec2f> corners, std::span<const std::uint16_t> indices, color fill, Pivot pivot = {});
    /// Draws what is pending and empties the texture table. Only a render queue draws the second pass.
    void flush();

    /// The unit that a texture has in the pending batch; null gives 0. A ninth texture flushes first.
    std::uint8_t addTexture(TextureResource* texture);
    /// Adds textures without flushing, up to the first null. False when they do not all fit.
    bool mergeTextures(std::span<TextureResource* const> textures);

    /// Makes a pass current, touching only the state that has changed since the last draw. It needs a program.
    void apply(std::size_t pass);
    void applyBlendMode() const;
    void applyDepthMode() const;

    std::array<Pass, kMaxPasses> passes;
    BlendMode blendMode = BlendMode::Opaque;
    DepthMode depthMode = DepthMode::Off;
    std::optional<ScissorRect> scissor;
    bool culling = false;
    bool texturing = true;
    /// The world extent that fills the viewport, and in z the depth that reaches the far plane.
    glm::vec3 scale{1, 1, 1};
    /// Takes the size of the bound target, or of the window, for the x and y of `scale`.
    bool scaleToTarget = false;
    /// The most by which the shaders push a texture lookup to coarser mipmap levels. An outline is chosen for the
    /// coarsest level that a draw may read, so this must not be less than what the shaders do.
    float maxLodBias = 0;
    /// The shaders' alpha is at most the texture's times the vertex colour's. Only then may a faint draw leave out
    /// the texels too faint to show at its alpha (Outlines::kMaxInvisibleAlphaProduct).
    bool alphaWithinTint = false;
    color ambientColor;
    vec2f offset{0, 0};
    std::vector<vec2f> offsetTable;
    glm::vec3 seed{0, 0, 0};
    // Without a camera, these stand for its position, zoom and level.
    vec2f translation{0, 0};
    float factor = 1;
    std::int32_t level = 0;

private:
    friend RenderManager;

    /// The fixed-function state of a draw.
    struct Switches {
        BlendMode blendMode;
        DepthMode depthMode;
        std::optional<ScissorRect> scissor;
        bool culling;
        const ShaderProgram* program;

        friend bool operator==(const Switches&, const Switches&) = default;
    };

    struct Uniforms {
        color ambientColor;
        bool texturing;
        glm::vec3 seed;
        glm::vec3 scale;
        vec2f offset;
        vec2f translation;
        float factor;
        std::int32_t level;

        friend bool operator==(const Uniforms&, const Uniforms&) = default;
    };

    /// Makes the streams this context's and sees to it that they can take that much more.
    void makeRoom(std::size_t vertices, std::size_t indices);
    /// Draws what is pending and makes the streams this context's.
    void startBatch();
    /// One bit for each Attribute that a pass's program reads.
    [[nodiscard]] std::uint32_t findReadInputs() const;
    void addQuadAnyway(const Quad& quad, TextureResource* texture);
    /// Its unit in the table, if it has one.
    [[nodiscard]] std::optional<std::uint8_t> findTexture(const TextureResource& texture) const
    {
        // Asked twice for every queued sprite, and most batches bind one sheet.
        if (m_textureCount != 0 && m_textures[0] == &texture) [[likely]]
            return 0;
        for (std::uint8_t unit = 1; unit < m_textureCount; ++unit) {
            if (m_textures[unit] == &texture)
                return unit;
        }
        return std::nullopt;
    }
    /// The texture's unit when a whole quad of it can go straight into the pending batch, as most sprites of a layer
    /// can: the texture is on the graphics card and bound by that batch, which is this context's and has room.
    [[nodiscard, gnu::always_inline]] std::optional<std::uint8_t> findPendingUnit(const TextureResource* texture) const
    {
        if (!texture || texture->getGlName() == 0 || m_renderer.m_pendingContext != this ||
            !m_renderer.m_streams->hasRoomFor(VertexStreams::kQuadVertices, VertexStreams::kQuadIndices.size()))
            return std::nullopt;
        return findTexture(*texture);
    }
    /// Whether the pending batch binds all of them already.
    [[nodiscard]] bool holdsTextures(std::span<TextureResource* const> textures) const
    {
        for (const TextureResource* texture : textures) {
            if (!texture)
                return true;
            if (!findTexture(*texture))
                return false;
        }
        return true;
    }
    [[nodiscard]] std::optional<std::uint8_t> tryAddTexture(TextureResource& texture);
    /// What of the quad to draw: null for the whole quad.
    [[nodiscard]] const Outline* findOutline(const Quad& quad, const TextureResource& texture) const;
    /// Of a magnified draw; the faint outline that its alpha allows, else the magnified one.
    [[nodiscard]] const Outline& findMagnifiedOutline(const Quad& quad) const;

    void applySwitches(const Switches& switches) const;
    [[nodiscard]] Uniforms computeUniforms() const;
    void sendUniforms(const ShaderProgram& program, const Uniforms& uniforms) const;
    void bindTextures() const;

    RenderManager& m_renderer;
    std::string m_name;
    std::uint64_t m_key;
    tools::WeakRef<const ICamera> m_camera;
    const ICamera* m_cameraAddress = nullptr;
    std::uint64_t m_revocationsAtCamera = 0;
    /// The pending batch's units: the first `m_textureCount`.
    std::array<TextureResource*, kTextureUnits> m_textures{};
    std::uint8_t m_textureCount = 0;
    // What OpenGL was last told. They mean something only while this is the current context.
    std::optional<Switches> m_appliedSwitches;
    std::optional<Uniforms> m_appliedUniforms;
};

} // namespace kro::render
