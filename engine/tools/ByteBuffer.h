#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kro::tools {

/// Scratch memory that is reused from one job to the next and only ever grows.
class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::size_t capacity) { reserve(capacity); }

    /// Makes room for `size` bytes and returns it. Growing drops the old contents.
    std::uint8_t* reserve(std::size_t size)
    {
        if (size > m_capacity) {
            m_data = std::make_unique_for_overwrite<std::uint8_t[]>(size);
            m_capacity = size;
        }
        return m_data.get();
    }

    [[nodiscard]] std::uint8_t* data() { return m_data.get(); }
    [[nodiscard]] const std::uint8_t* data() const { return m_data.get(); }
    [[nodiscard]] std::size_t capacity() const { return m_capacity; }

private:
    std::unique_ptr<std::uint8_t[]> m_data;
    std::size_t m_capacity = 0;
};

} // namespace kro::tools
