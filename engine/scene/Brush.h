#pragma once

#include "engine/render/Context.h"
#include "engine/render/TextureResource.h"
#include "engine/scene/Rect.h"
#include "engine/tools/Flags.h"
#include "engine/tools/Handle.h"

#include <string>
#include <vector>

namespace kro::scene {

/// The values are those of the sheet files.
enum class BrushFlag : std::uint32_t {
    FromSheet = 0x1,
    /// The sheet's settings did not mark it as special; drawing does not depend on it.
    PlainSheet = 0x2,
    FrameFade = 0x8,
    Loop = 0x10,
    /// Ground details of this brush may be mirrored.
    MirroredVariants = 0x400,
    RandomScale = 0x1000,
    RandomRotation = 0x2000,
};

using BrushFlags = tools::Flags<BrushFlag>;

/// One frame of a brush.
struct BrushPart {
    render::TextureRect textureRect;
    /// The quad around the sprite's anchor; y grows upwards.
    Rect geometry;
};

/// What a sheet says about one brush.
struct BrushRecord {
    std::uint64_t id = 0;
    std::string name;
    std::uint64_t materialKey = 0;
    /// A side of 0 stands for that of the bounds.
    vec2i imageSize{0, 0};
    vec2f offset{0, 0};
    std::int32_t depth = 0;
    std::uint32_t frameTimeMs = 0;
    std::uint32_t pauseStartMs = 0;
    std::uint32_t pauseEndMs = 0;
    /// Degrees per second.
    float spinSpeed = 0;
    BrushFlags flags;
    color tint;
    float fadeRate = 0;
    std::vector<BrushPart> parts;
};

/// A named picture or animation cut from a sheet texture.
///
/// The scene manager owns every brush until it goes, so a plain pointer is safe to keep. A BrushHandle also keeps the
/// sheet texture loaded.
class Brush final : public tools::ReferenceCounterEx, public tools::Trackable {
public:
    Brush(BrushRecord record, render::TextureResource* texture);
    ~Brush() override;

    [[nodiscard]] std::uint64_t getId() const { return m_record.id; }
    [[nodiscard]] const std::string& getName() const { return m_record.name; }
    [[nodiscard]] BrushFlags getFlags() const { return m_record.flags; }
    [[nodiscard]] bool hasFlag(BrushFlag flag) const { return m_record.flags.has(flag); }

    [[nodiscard]] render::TextureResource* getTexture() const { return m_texture; }
    /// Null when the material was not registered; such a brush is not drawn through a queue.
    [[nodiscard]] render::Context* getContext() const { return m_context.get(); }

    /// A brush without frames is not drawn.
    [[nodiscard]] std::span<const BrushPart> getParts() const { return m_record.parts; }
    [[nodiscard]] std::size_t getFrameCount() const { return m_record.parts.size(); }
    /// Null without frames.
    [[nodiscard]] const BrushPart* getFirstPart() const { return getParts().empty() ? nullptr : getParts().data(); }

    /// What of a frame can show at all, once the sheet texture is on the graphics card; null before that, and when it
    /// is not known. Found once for every picture the texture receives.
    [[nodiscard]] const render::Outlines* findOutlines(std::size_t frame) const
    {
        if (areOutlinesKnown(frame)) [[likely]]
            return m_outlines[frame].isWhole ? nullptr : &m_outlines[frame];
        return findOutlinesAnew(frame);
    }
    /// Whether `findOutlines` would give null without having to find them, for the sprite's way that must not stop
    /// to find them.
    [[nodiscard]] bool isKnownWhole(std::size_t frame) const
    {
        return areOutlinesKnown(frame) && m_outlines[frame].isWhole;
    }

    /// Holds every frame and the anchor.
    [[nodiscard]] const Rect& getBounds() const { return m_bounds; }
    /// In pixels.
    [[nodiscard]] vec2i getImageSize() const;
    /// What a sprite adds to its position.
    [[nodiscard]] vec2f getOffset() const { return m_record.offset; }
    /// The depth key of ground details.
    [[nodiscard]] std::int32_t getDepth() const { return m_record.depth; }

    [[nodiscard]] std::uint32_t getFrameTimeMs() const { return m_record.frameTimeMs; }
    /// A random wait between two loops; 0 when the brush's range is empty or inverted.
    [[nodiscard]] std::uint32_t drawLoopPauseMs() const;
    /// Degrees per second.
    [[nodiscard]] float getSpinSpeed() const { return m_record.spinSpeed; }
    [[nodiscard]] float getFadeRate() const { return m_record.fadeRate; }

    [[nodiscard]] color getColor() const { return m_record.tint; }
    [[nodiscard]] color getGreyColor() const;

    /// Has the texture loaded in the background.
    void onFirstReference() override;
    void onLastRelease() override;

private:
    [[nodiscard]] bool areOutlinesKnown(std::size_t frame) const
    {
        // Every sprite of the brush asks in every frame; they are found anew only when the texture's pixels change,
        // and with them its coverage and the revision, so a revision that they were found for has a coverage.
        return m_outlineRevision != 0 && frame < m_outlines.size() &&
               m_outlineRevision == m_texture->getCoverageRevision();
    }
    [[nodiscard]] const render::Outlines* findOutlinesAnew(std::size_t frame) const;

    BrushRecord m_record;
    Rect m_bounds{};
    render::TextureResource* m_texture;
    tools::Handle<render::TextureResource> m_textureInUse;
    tools::TIntrusiveSmartPointer<render::Context> m_context;
    // Drawing finds these when it first needs them.
    mutable std::vector<render::Outlines> m_outlines;
    /// The texture's coverage revision that they were found from; 0 for none.
    mutable std::uint32_t m_outlineRevision = 0;
};

using BrushHandle = tools::Handle<Brush>;

} // namespace kro::scene
