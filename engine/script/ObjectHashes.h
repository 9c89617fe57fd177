#pragma once

#include "engine/script/binding/Object.h"

#include <unordered_map>

namespace kro::script {

/// The 32-bit hashes that scripts see. Addresses do not fit, so tables and the like get numbers from a counter.
class ObjectHashes {
public:
    /// Equal for equal values; different for any two living tables.
    [[nodiscard]] std::uint32_t hashObject(const Object& value);

private:
    struct Entry {
        Object weakReference;
        std::uint32_t hash;
    };

    static constexpr std::size_t kFirstSweepSize = 1024;

    /// By the identity of the weak reference, which no later object can get while the entry holds it.
    std::unordered_map<std::uint64_t, Entry> m_entries;
    std::size_t m_sweepSize = kFirstSweepSize;
    std::uint32_t m_lastHash = 0;
};

} // namespace kro::script
