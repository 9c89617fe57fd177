#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace kro::render {
namespace {

constexpr std::size_t kInitialCapacity = 300;

/// Depth and argument as one number that orders as the pair does.
std::uint64_t makeDepthKey(const RenderNode& node)
{
    constexpr std::uint32_t kSignBit = 0x80000000;
    constexpr int kArgumentBits = 32;
    return std::uint64_t{static_cast<std::uint32_t>(node.depth) ^ kSignBit} << kArgumentBits | node.argument;
}

std::uint64_t toKey(const void* identity)
{
    return reinterpret_cast<std::uintptr_t>(identity);
}

/// The keys of the modes that group by material. A node that is gone has the lowest.
std::array<std::uint64_t, 3> makeMaterialKeys(const RenderNode* node, SortMode mode)
{
    if (!node)
        return {};
    if (mode == SortMode::Context)
        return {toKey(node->context), node->argument};
    if (mode == SortMode::Texture)
        return {toKey(node->textures.front()), node->argument};
    return {makeDepthKey(*node), toKey(node->context), toKey(node->textures.front())};
}

} // namespace

RenderQueue::RenderQueue()
{
    m_entries.reserve(kInitialCapacity);
}

void RenderQueue::push(RenderNode& node)
{
    m_entries.push_back({makeDepthKey(node), static_cast<std::uint32_t>(m_entries.size()), &node});
}

void RenderQueue::clear()
{
    m_entries.clear();
}

// The sequence number decides ties: equal nodes must not swap places, and flicker, from one frame to the next.
void RenderQueue::sort()
{
    const auto sortBy = [this](auto getKey) {
        const auto isDrawnBefore = [&getKey](const Entry& a, const Entry& b) {
            const auto order = getKey(a) <=> getKey(b);
            return std::is_neq(order) ? std::is_gt(order) : a.sequence < b.sequence;
        };
        if (!std::ranges::is_sorted(m_entries, isDrawnBefore))
            std::ranges::sort(m_entries, isDrawnBefore);
    };

    if (m_sortMode == SortMode::Depth)
        sortBy([](const Entry& entry) { return entry.depthKey; });
    else if (m_sortMode != SortMode::None)
        sortBy([this](const Entry& entry) { return makeMaterialKeys(entry.node.get(), m_sortMode); });
}

// Sorted by depth, nodes lie all over memory, and waiting for them would take longer than writing their vertices.
const RenderNode* RenderQueue::fetch(std::size_t index) const
{
    constexpr std::size_t kLookAhead = 6;
    constexpr std::size_t kCacheLineBytes = 64;
    const auto getNode = [this](std::size_t at) { return at < m_entries.size() ? m_entries[at].node.get() : nullptr; };

    __builtin_prefetch(getNode(index + 2 * kLookAhead));
    if (const RenderNode* soon = getNode(index + kLookAhead)) {
        __builtin_prefetch(&soon->textures);
        __builtin_prefetch(soon->user);
        __builtin_prefetch(static_cast<const std::byte*>(soon->user) + kCacheLineBytes);
    }
    return getNode(index);
}

} // namespace kro::render
