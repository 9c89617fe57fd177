#pragma once

#include <cstdint>
#include <string_view>

namespace kro::tools {

/// The key of a class, brush or render context name. Keys are stored in files, so the rule must never change.
[[nodiscard]] constexpr std::uint64_t hashString(std::string_view text)
{
    constexpr std::uint64_t kMultiplier = 65599;
    std::uint64_t hash = 0;
    for (const char byte : text)
        hash =
            hash * kMultiplier + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int8_t>(byte)));
    return hash;
}

} // namespace kro::tools
