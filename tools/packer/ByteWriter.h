#pragma once

#include "tools/packer/Image.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace packer {

/// Builds a little-endian file in memory.
class ByteWriter {
public:
    /// Appends each value as a `Stored`; the caller has checked that it fits.
    template <typename Stored, typename... Values>
    void put(Values... values)
    {
        static_assert(std::is_arithmetic_v<Stored> && std::endian::native == std::endian::little);
        for (const Stored value : {static_cast<Stored>(values)...}) {
            const std::size_t end = m_bytes.size();
            m_bytes.resize(end + sizeof value);
            std::memcpy(&m_bytes[end], &value, sizeof value);
        }
    }

    /// A 16-bit length, then the bytes.
    void putString(std::string_view text)
    {
        put<std::uint16_t>(text.size());
        for (const char letter : text)
            put<char>(letter);
    }

    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

} // namespace packer
