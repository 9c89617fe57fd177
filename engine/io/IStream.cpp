#include "engine/io/IStream.h"

#include <algorithm>
#include <bit>

namespace kro::io {

static_assert(std::endian::native == std::endian::little, "Typed values are copied as they lie in memory.");

bool IStream::skip(std::uint64_t count)
{
    return count <= getRemaining() && seek(tell() + count);
}

bool IStream::skipBack(std::uint64_t count)
{
    return count <= tell() && seek(tell() - count);
}

std::uint64_t IStream::getRemaining() const
{
    const std::uint64_t length = getLength();
    return length - std::min(tell(), length);
}

std::size_t IStream::read(void* buffer, std::size_t length, bool terminate)
{
    const std::size_t count = length > 0 ? readBytes(buffer, length) : 0;
    if (terminate)
        static_cast<char*>(buffer)[length] = '\0';
    return count;
}

std::string IStream::readAll()
{
    // An archive can claim any length, so memory is only taken as the bytes arrive.
    constexpr std::uint64_t kStepBytes = 16 << 20;
    std::string bytes;
    while (const std::size_t step = std::min(getRemaining(), kStepBytes)) {
        const std::size_t start = bytes.size();
        bytes.resize(start + step);
        const std::size_t count = readBytes(bytes.data() + start, step);
        if (count != step) {
            bytes.resize(start + count);
            markFailed();
            break;
        }
    }
    return bytes;
}

std::string IStream::readString()
{
    std::string text(readU16(), '\0');
    if (!readExactly(text.data(), text.size()))
        return {};
    text.resize(std::min(text.find('\0'), text.size()));
    return text;
}

bool IStream::readExactly(void* buffer, std::size_t length)
{
    if (read(buffer, length) == length)
        return true;
    markFailed();
    return false;
}

std::int64_t IStream::write(const void* buffer, std::size_t length)
{
    const std::int64_t count = length > 0 ? writeBytes(buffer, length) : 0;
    if (count != static_cast<std::int64_t>(length))
        markFailed();
    return count;
}

void IStream::writeString(std::string_view text)
{
    if (text.size() > kMaxStringLength) {
        markFailed();
        return;
    }
    writeU16(static_cast<std::uint16_t>(text.size()));
    writeText(text);
}

} // namespace kro::io
