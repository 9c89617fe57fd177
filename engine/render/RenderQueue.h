#pragma once

#include "engine/render/Context.h"

#include <array>
#include <limits>

namespace kro::render {

/// Something to draw, as a queue sees it. It is a member of its user, and may be destroyed while it is queued.
struct RenderNode : tools::Trackable {
    /// Adds the node's geometry to the context, whose camera is the queue's by then.
    using Writer = void (*)(void* user, Context& context);

    /// Makes a member function of `object` the writer.
    template <auto kMethod, class User>
    void setWriter(User& object)
    {
        user = &object;
        writer = [](void* self, Context& target) { (static_cast<User*>(self)->*kMethod)(target); };
    }

    /// The higher depth is drawn first, and so lies behind.
    std::int32_t depth = 0;
    /// Orders nodes of equal depth: the higher is drawn first.
    std::uint32_t argument = 0;
    /// A node that would not fit the pending batch with this many starts a new one. The writer is not bound by it.
    std::uint32_t vertexCount = 0;
    bool endsBatch = false;
    /// A node without one is not drawn.
    Context* context = nullptr;
    void* user = nullptr;
    Writer writer = nullptr;
    /// Null for none. No node names more than its brush's sheet, and room for more would make every sprite, which
    /// holds a node and is read twice a frame, a third larger.
    std::array<TextureResource*, 1> textures{};
};

/// Depth and argument as one number that orders as the pair does.
[[nodiscard]] inline std::uint64_t makeDepthKey(const RenderNode& node)
{
    constexpr std::uint32_t kSignBit = 0x80000000;
    constexpr int kArgumentBits = 32;
    return std::uint64_t{static_cast<std::uint32_t>(node.depth) ^ kSignBit} << kArgumentBits | node.argument;
}

/// What is compared, in which order. Nodes that compare equal keep the order in which they were pushed.
enum class SortMode : std::uint8_t {
    None,
    /// Depth, argument, context, first texture.
    DepthAndMaterial,
    /// Context, argument.
    Context,
    /// First texture, argument.
    Texture,
    /// Depth, argument.
    Depth,
};

/// The nodes of one layer, for RenderManager::renderQueue. It keeps its storage from frame to frame.
class RenderQueue {
public:
    RenderQueue();

    /// Depth and argument must be set by now.
    void push(RenderNode& node)
    {
        if (m_entries.empty())
            m_revocationsAtFirstPush = tools::Trackable::getRevocationCount();
        // A node whose handles ended before it came would pass that test; the walk must resolve its handle.
        if (node.isRevoked()) [[unlikely]]
            m_revocationsAtFirstPush = kResolveAll;
        m_entries.push_back({makeDepthKey(node), static_cast<std::uint32_t>(m_entries.size()), &node, &node});
    }
    void clear();
    [[nodiscard]] bool isEmpty() const { return m_entries.empty(); }
    [[nodiscard]] std::size_t getSize() const { return m_entries.size(); }

    void setCamera(const ICamera* camera) { m_camera = camera; }
    [[nodiscard]] const ICamera* getCamera() const { return m_camera.get(); }

    void setSortMode(SortMode mode) { m_sortMode = mode; }

private:
    friend RenderManager;

    struct Entry {
        std::uint64_t depthKey;
        std::uint32_t sequence;
        tools::WeakRef<RenderNode> node;
        /// The node itself, to be used only while no handle has ended since the first push.
        const RenderNode* address;
    };

    /// Starts reading every cache line that `kBytes` from `start` may reach into.
    template <std::size_t kBytes>
    static void prefetchLines(const void* start)
    {
        constexpr std::size_t kLineBytes = 64;
        const char* first =
            static_cast<const char*>(start) - (reinterpret_cast<std::uintptr_t>(start) & (kLineBytes - 1));
        // As many as the bytes may straddle, unrolled and without asking where they start: testing costs more than a
        // line too many.
        constexpr std::size_t kLines = (kBytes + 2 * kLineBytes - 2) / kLineBytes;
        for (std::size_t line = 0; line < kLines; ++line)
            __builtin_prefetch(first + line * kLineBytes);
    }

    void sort();
    /// The same order as comparing depth keys, in time linear in the number of nodes.
    void sortByDepthKey();
    /// Null for a node that is gone. Meant for a walk from the first to the last.
    [[nodiscard, gnu::always_inline]] const RenderNode* fetch(std::size_t index) const
    {
        // Sorted by depth, nodes lie all over memory, and waiting for them would take longer than writing their
        // vertices. So the walk reads ahead in steps: the node, then what the node's writer reads. Neither a node nor
        // its user need start a cache line, so each is fetched by every line that it may reach into.
        constexpr std::size_t kLookAhead = 6;
        // The walk reads most of a node, which is small enough to fetch whole.
        constexpr std::size_t kNodeBytesRead = sizeof(RenderNode);
        // Of a sprite, the fields that its writer reads; what lies behind them is mostly its node.
        constexpr std::size_t kUserBytes = 128;
        const std::size_t size = m_entries.size();

        // While no handle has ended since the first push, every node that was pushed is still there, and its handle
        // needs no resolving; else the walk reads each handle's slot first.
        if (tools::Trackable::getRevocationCount() == m_revocationsAtFirstPush) [[likely]] {
            if (index + 2 * kLookAhead < size)
                prefetchLines<kNodeBytesRead>(m_entries[index + 2 * kLookAhead].address);
            if (index + kLookAhead < size)
                prefetchLines<kUserBytes>(m_entries[index + kLookAhead].address->user);
            return index < size ? m_entries[index].address : nullptr;
        }
        if (index + 3 * kLookAhead < size)
            m_entries[index + 3 * kLookAhead].node.getId().prefetch();
        if (index + 2 * kLookAhead < size) {
            if (const RenderNode* later = m_entries[index + 2 * kLookAhead].node.get())
                prefetchLines<kNodeBytesRead>(later);
        }
        if (index + kLookAhead < size) {
            if (const RenderNode* soon = m_entries[index + kLookAhead].node.get())
                prefetchLines<kUserBytes>(soon->user);
        }
        return index < size ? m_entries[index].node.get() : nullptr;
    }

    std::vector<Entry> m_entries;
    /// Where the depth sort moves the entries to, kept for the next frame.
    std::vector<Entry> m_sortedEntries;
    /// The depth sort's distances from the highest key, each with the place of its entry; kept for the next frame.
    std::vector<std::uint64_t> m_places;
    std::vector<std::uint64_t> m_sortedPlaces;
    /// Sorting by material has moved ties out of the order of their sequence numbers.
    bool m_isOutOfPushOrder = false;
    /// A count that handles never reach, for a walk that must resolve every handle.
    static constexpr std::uint64_t kResolveAll = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t m_revocationsAtFirstPush = 0;
    SortMode m_sortMode = SortMode::Depth;
    tools::WeakRef<const ICamera> m_camera;
};

} // namespace kro::render
