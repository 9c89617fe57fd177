#pragma once

#include <cstdint>
#include <span>

namespace game {

/// A set of factions, one bit for each.
using FactionMask = std::uint32_t;

/// Only this faction's sight lifts the fog and discovers anything.
constexpr std::int32_t kPlayerFaction = 1;

/// Any number is a faction: those 32 apart share a bit.
[[nodiscard]] constexpr FactionMask toFactionMask(std::int32_t faction)
{
    constexpr std::uint32_t kBits = 32;
    return 1U << (static_cast<std::uint32_t>(faction) % kBits);
}

[[nodiscard]] constexpr FactionMask toFactionMask(std::span<const std::int32_t> factions)
{
    FactionMask mask = 0;
    for (const std::int32_t faction : factions)
        mask |= toFactionMask(faction);
    return mask;
}

} // namespace game
