/*
 * Keeps the bytes of a stream in a string, so that stream code can be tested without files. Reads
 * move the position, while writes go to the end and leave it alone, so written bytes can be read
 * back without a seek.
 */
#pragma once

#include "engine/io/IStream.h"

#include <utility>

namespace test {

/// Reads from the bytes it was given, and appends what is written to them.
class MemoryStream final : public kro::io::IStream {
public:
    explicit MemoryStream(std::string bytes = {}) : m_bytes(std::move(bytes)) {}

    [[nodiscard]] const std::string& getBytes() const { return m_bytes; }

    bool seek(std::uint64_t position) override
    {
        // The end itself is allowed. copy() throws for a position beyond it, which this rules out
        // for readBytes().
        if (position > m_bytes.size())
            return false;
        m_position = position;
        return true;
    }

    [[nodiscard]] std::uint64_t tell() const override { return m_position; }
    [[nodiscard]] std::uint32_t getLength() const override { return static_cast<std::uint32_t>(m_bytes.size()); }
    void flush() override {}

private:
    std::size_t readBytes(void* buffer, std::size_t length) override
    {
        const std::size_t count = m_bytes.copy(static_cast<char*>(buffer), length, m_position);
        m_position += count;
        return count;
    }

    std::int64_t writeBytes(const void* buffer, std::size_t length) override
    {
        m_bytes.append(static_cast<const char*>(buffer), length);
        return static_cast<std::int64_t>(length);
    }

    std::string m_bytes;
    std::size_t m_position = 0;
};

} // namespace test
