#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

namespace kro::render {
namespace {

constexpr std::size_t kInitialCapacity = 300;
/// From here on, counting keys beats comparing them.
constexpr std::size_t kFewestForCountingSort = 256;

/// Depth and argument as one number that orders as the pair does.
std::uint64_t makeDepthKey(const RenderNode& node)
{
    constexpr std::uint32_t kSignBit = 0x80000000;
    constexpr int kArgumentBits = 32;
    return std::uint64_t{static_cast<std::uint32_t>(node.depth) ^ kSignBit} << kArgumentBits | node.argument;
}

/// Starts reading every cache line that the bytes reach into.
void prefetchLines(const void* start, std::size_t bytes)
{
    constexpr std::uintptr_t kLineBytes = 64;
    const auto first = reinterpret_cast<std::uintptr_t>(start) & ~(kLineBytes - 1);
    for (std::uintptr_t line = first; line < reinterpret_cast<std::uintptr_t>(start) + bytes; line += kLineBytes)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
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
    m_isOutOfPushOrder = false;
}

// The sequence number decides ties: equal nodes must not swap places, and flicker, from one frame to the next.
void RenderQueue::sort()
{
    const auto drawsBefore = [](auto getKey) {
        return [getKey](const Entry& a, const Entry& b) {
            const auto order = getKey(a) <=> getKey(b);
            return std::is_neq(order) ? std::is_gt(order) : a.sequence < b.sequence;
        };
    };
    const auto isDrawnBefore = drawsBefore([](const Entry& entry) { return entry.depthKey; });

    if (m_sortMode == SortMode::Depth && m_entries.size() >= kFewestForCountingSort) {
        if (!std::ranges::is_sorted(m_entries, isDrawnBefore))
            sortByDepthKey();
    } else if (m_sortMode == SortMode::Depth) {
        if (!std::ranges::is_sorted(m_entries, isDrawnBefore))
            std::ranges::sort(m_entries, isDrawnBefore);
    } else if (m_sortMode != SortMode::None) {
        const auto isMaterialBefore =
            drawsBefore([this](const Entry& entry) { return makeMaterialKeys(entry.node.get(), m_sortMode); });
        if (!std::ranges::is_sorted(m_entries, isMaterialBefore)) {
            std::ranges::sort(m_entries, isMaterialBefore);
            m_isOutOfPushOrder = true;
        }
    }
}

// A stable radix sort from the lowest digit up, so that ties keep the order of their sequence numbers. The keys are
// counted from the highest, which comes first, and only across the bits in which they differ: a layer's depths mostly
// span a few hundred pixels and its arguments are all 0, which takes one pass of 11 bits.
void RenderQueue::sortByDepthKey()
{
    constexpr int kDigitBits = 11;
    constexpr std::size_t kDigitValues = std::size_t{1} << kDigitBits;

    m_sortedEntries.resize(m_entries.size());
    if (std::exchange(m_isOutOfPushOrder, false)) {
        for (const Entry& entry : m_entries)
            m_sortedEntries[entry.sequence] = entry;
        m_entries.swap(m_sortedEntries);
    }

    std::uint64_t highest = 0;
    std::uint64_t lowest = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t anyBits = 0;
    std::uint64_t allBits = std::numeric_limits<std::uint64_t>::max();
    for (const Entry& entry : m_entries) {
        highest = std::max(highest, entry.depthKey);
        lowest = std::min(lowest, entry.depthKey);
        anyBits |= entry.depthKey;
        allBits &= entry.depthKey;
    }
    if (highest == lowest)
        return;
    // Below the lowest bit in which two keys differ, every key and the highest are alike, so the distances are 0 there.
    const int firstBit = std::countr_zero(anyBits ^ allBits);
    const int endBit = std::bit_width(highest - lowest);

    std::array<std::uint32_t, kDigitValues> starts{};
    for (int shift = firstBit; shift < endBit; shift += kDigitBits) {
        const auto getDigit = [highest, shift](const Entry& entry) {
            return static_cast<std::size_t>((highest - entry.depthKey) >> shift) & (kDigitValues - 1);
        };
        starts.fill(0);
        for (const Entry& entry : m_entries)
            ++starts[getDigit(entry)];
        std::uint32_t start = 0;
        for (std::uint32_t& count : starts)
            count = std::exchange(start, start + count);
        for (const Entry& entry : m_entries)
            m_sortedEntries[starts[getDigit(entry)]++] = entry;
        m_entries.swap(m_sortedEntries);
    }
}

// Sorted by depth, nodes lie all over memory, and waiting for them would take longer than writing their vertices. So
// the walk reads ahead in steps: the handle's slot, then the node, then what the node's writer reads. Neither a node
// nor its user need start a cache line, so each is fetched by every line that it reaches into.
const RenderNode* RenderQueue::fetch(std::size_t index) const
{
    constexpr std::size_t kLookAhead = 6;
    // Of a sprite, the fields that its writer reads; what lies behind them is mostly its node.
    constexpr std::size_t kUserBytes = 128;
    const std::size_t size = m_entries.size();

    if (index + 3 * kLookAhead < size)
        m_entries[index + 3 * kLookAhead].node.getId().prefetch();
    if (index + 2 * kLookAhead < size) {
        if (const RenderNode* later = m_entries[index + 2 * kLookAhead].node.get())
            prefetchLines(later, sizeof(RenderNode));
    }
    if (index + kLookAhead < size) {
        if (const RenderNode* soon = m_entries[index + kLookAhead].node.get())
            prefetchLines(soon->user, kUserBytes);
    }
    return index < size ? m_entries[index].node.get() : nullptr;
}

} // namespace kro::render
