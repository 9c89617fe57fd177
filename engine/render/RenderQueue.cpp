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
    const auto countDigits = [&starts](auto& from, auto& to, auto getDigit) {
        starts.fill(0);
        for (const auto& item : from)
            ++starts[getDigit(item)];
        std::uint32_t start = 0;
        for (std::uint32_t& count : starts)
            count = std::exchange(start, start + count);
        for (const auto& item : from)
            to[starts[getDigit(item)]++] = item;
        from.swap(to);
    };

    // Each move of a pass writes to a random place and waits for its cache line. So where the distances fit 32 bits,
    // as they nearly always do, the passes move eight bytes, a distance and the place of its entry, instead of the
    // whole entry; the entries then move once, each read from its place and written in order.
    constexpr int kPlaceBits = 32;
    if (endBit - firstBit > kPlaceBits) {
        for (int shift = firstBit; shift < endBit; shift += kDigitBits) {
            countDigits(m_entries, m_sortedEntries, [highest, shift](const Entry& entry) {
                return static_cast<std::size_t>((highest - entry.depthKey) >> shift) & (kDigitValues - 1);
            });
        }
        return;
    }
    m_places.resize(m_entries.size());
    m_sortedPlaces.resize(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_places[i] = (highest - m_entries[i].depthKey) >> firstBit << kPlaceBits | i;
    for (int shift = kPlaceBits; shift < kPlaceBits + endBit - firstBit; shift += kDigitBits) {
        countDigits(m_places, m_sortedPlaces, [shift](std::uint64_t place) {
            return static_cast<std::size_t>(place >> shift) & (kDigitValues - 1);
        });
    }
    constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << kPlaceBits) - 1;
    for (std::size_t i = 0; i < m_places.size(); ++i)
        m_sortedEntries[i] = m_entries[m_places[i] & kPlaceMask];
    m_entries.swap(m_sortedEntries);
}

} // namespace kro::render
