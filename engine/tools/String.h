#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace kro::tools {

// Numbers are written as a stream writes them by default, whatever the locale.

template <std::integral Integer>
[[nodiscard]] std::string toString(Integer value)
{
    return std::to_string(value);
}

[[nodiscard]] std::string toString(double value);

/// Joins texts, characters and numbers.
template <class... Pieces>
[[nodiscard]] std::string concat(const Pieces&... pieces)
{
    std::string text;
    const auto append = [&text]<class Piece>(const Piece& piece) {
        if constexpr (std::is_arithmetic_v<Piece> && !std::same_as<Piece, char>)
            text += toString(piece);
        else
            text += piece;
    };
    (append(pieces), ...);
    return text;
}

/// Only ASCII letters have a case here.
[[nodiscard]] bool equalsIgnoreCase(std::string_view a, std::string_view b);

/// After each removal the search goes on from the place of the removal.
[[nodiscard]] std::string eraseAll(std::string_view text, std::string_view part);

// Both take off one slash of either kind.
[[nodiscard]] std::string stripTrailingSlash(std::string_view path);
[[nodiscard]] std::string stripLeadingSlash(std::string_view path);

// For both, a dot anywhere in the path starts an extension, also one in a folder's name.
[[nodiscard]] std::string addDefaultExtension(std::string_view extension, std::string_view path);
[[nodiscard]] std::string stripExtension(std::string_view path);

} // namespace kro::tools
