/*
 * Wraps an enum's bits in a typed set. A single enumerator converts implicitly, so the operations
 * take one flag or several.
 */
#pragma once

#include <initializer_list>
#include <type_traits>

namespace kro::tools {

/// A set of the enumerators of `Enum`, whose values are bits.
template <class Enum>
class Flags {
public:
    using Bits = std::underlying_type_t<Enum>;

    constexpr Flags() = default;
    constexpr Flags(Enum flag) : m_bits(static_cast<Bits>(flag)) {}

    constexpr Flags(std::initializer_list<Enum> flags)
    {
        for (const Enum flag : flags)
            set(flag);
    }

    [[nodiscard]] static constexpr Flags fromBits(Bits bits) { return Flags(static_cast<Enum>(bits)); }
    [[nodiscard]] constexpr Bits getBits() const { return m_bits; }

    // Needs every bit of `flags`: a set of 0b101 has 0b100 but not 0b110, while hasAny accepts
    // both. An empty argument gives true here and false in hasAny.
    [[nodiscard]] constexpr bool has(Flags flags) const { return (m_bits & flags.m_bits) == flags.m_bits; }
    [[nodiscard]] constexpr bool hasAny(Flags flags) const { return (m_bits & flags.m_bits) != 0; }

    constexpr void set(Flags flags, bool on = true)
    {
        // Narrow types are promoted to int by the operators, hence the cast back.
        m_bits = static_cast<Bits>(on ? m_bits | flags.m_bits : m_bits & ~flags.m_bits);
    }

    constexpr void clear(Flags flags) { set(flags, false); }

    friend constexpr bool operator==(Flags, Flags) = default;

private:
    Bits m_bits = 0;
};

} // namespace kro::tools
