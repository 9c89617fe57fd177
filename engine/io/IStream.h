#pragma once

// The byte format of every binary file the engine writes:
//
// - Numbers are little-endian and unaligned; a boolean is one byte.
// - A string is an unsigned 16-bit length followed by that many bytes.
// - Nothing throws. A typed read that runs past the end gives zero or an empty string and sets `hasFailed`, so a
//   reader can take a whole record and test once. Loops whose count comes from the file must test it on every turn.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kro::io {

class IStream {
public:
    static constexpr std::size_t kMaxStringLength = 65535;

    virtual ~IStream() = default;

    virtual bool seek(std::uint64_t position) = 0;
    [[nodiscard]] virtual std::uint64_t tell() const = 0;
    [[nodiscard]] virtual std::uint32_t getLength() const = 0;
    virtual void flush() = 0;

    /// Both refuse to leave the stream, and then stay where they are.
    bool skip(std::uint64_t count);
    bool skipBack(std::uint64_t count);
    void rewind() { seek(0); }

    [[nodiscard]] std::uint64_t getRemaining() const;
    [[nodiscard]] bool isEOF() const { return getRemaining() == 0; }
    [[nodiscard]] bool isAtStart() const { return tell() == 0; }

    /// True from the first typed read past the end or the first incomplete write on.
    [[nodiscard]] bool hasFailed() const { return m_hasFailed; }

    /// Returns how many bytes it got and leaves the rest of the buffer alone; getting fewer is not a failure.
    /// `terminate` stores a zero at `buffer[length]`.
    std::size_t read(void* buffer, std::size_t length, bool terminate = false);
    /// Everything from here to the end.
    [[nodiscard]] std::string readAll();

    std::uint64_t readU64() { return readValue<std::uint64_t>(); }
    std::uint32_t readU32() { return readValue<std::uint32_t>(); }
    std::int32_t readI32() { return readValue<std::int32_t>(); }
    float readFloat() { return readValue<float>(); }
    std::uint16_t readU16() { return readValue<std::uint16_t>(); }
    std::int16_t readI16() { return readValue<std::int16_t>(); }
    std::uint8_t readU8() { return readValue<std::uint8_t>(); }
    std::int8_t readI8() { return readValue<std::int8_t>(); }
    bool readBool() { return readU8() != 0; }
    /// Consumes the whole stored string and returns it up to its first zero byte.
    std::string readString();

    /// Returns the number of bytes written, negative on error.
    std::int64_t write(const void* buffer, std::size_t length);
    /// Without a length.
    void writeText(std::string_view text) { write(text.data(), text.size()); }

    void writeU64(std::uint64_t value) { write(&value, sizeof value); }
    void writeU32(std::uint32_t value) { write(&value, sizeof value); }
    void writeI32(std::int32_t value) { write(&value, sizeof value); }
    void writeFloat(float value) { write(&value, sizeof value); }
    void writeU16(std::uint16_t value) { write(&value, sizeof value); }
    void writeI16(std::int16_t value) { write(&value, sizeof value); }
    void writeU8(std::uint8_t value) { write(&value, sizeof value); }
    void writeI8(std::int8_t value) { write(&value, sizeof value); }
    void writeBool(bool value) { writeU8(value ? 1 : 0); }
    /// A text longer than kMaxStringLength is a failure and writes nothing.
    void writeString(std::string_view text);

protected:
    virtual std::size_t readBytes(void* buffer, std::size_t length) = 0;
    virtual std::int64_t writeBytes(const void* buffer, std::size_t length) = 0;

    void markFailed() { m_hasFailed = true; }

private:
    bool readExactly(void* buffer, std::size_t length);

    template <class Value>
    Value readValue()
    {
        Value value{};
        return readExactly(&value, sizeof value) ? value : Value{};
    }

    bool m_hasFailed = false;
};

} // namespace kro::io
