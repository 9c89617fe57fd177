/*
 * Parses colours from hexadecimal text and mixes two of them channel by channel.
 */
#include "engine/tools/Color.h"

#include "engine/tools/Math.h"

#include <locale>
#include <sstream>
#include <string>

namespace kro {

void color::fromString(std::string_view text)
{
    if (text.empty())
        return;
    const bool isOpaque = text.starts_with('#');

    std::istringstream stream{std::string(text.substr(isOpaque ? 1 : 0))};
    // Keeps the digit grouping of the global locale out of the parsing.
    stream.imbue(std::locale::classic());
    std::uint32_t value = 0;
    stream >> std::hex >> value;

    if (isOpaque && stream.fail())
        return;
    // "#102030" becomes 0x102030FF; the byte swap then puts red, 0x10, lowest, as the packed form
    // wants.
    if (isOpaque)
        value = value << 8 | kMax;
    *this = fromPacked(__builtin_bswap32(value));
}

color color::lerp(float t, color a, color b)
{
    if (a == b)
        return a;
    // A channel that both share is kept: rounding would otherwise turn an alpha of 255 into 254.
    const auto mix = [t](std::uint8_t fromA, std::uint8_t fromB) {
        // With t at 0.25, 200 and 100 give 125.
        return fromA == fromB ? fromA : tools::toByte(fromA * t + fromB * (1 - t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

} // namespace kro
