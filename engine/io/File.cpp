#include "engine/io/File.h"

#include <physfs.h>

#include <algorithm>
#include <limits>

namespace kro::io {
namespace {

constexpr std::size_t kBufferBytes = 16 << 10;

std::uint64_t orZero(PHYSFS_sint64 result)
{
    return static_cast<std::uint64_t>(std::max<PHYSFS_sint64>(result, 0));
}

} // namespace

File::File(PHYSFS_File* handle, std::string path, bool isReadOnly) : m_handle(handle), m_path(std::move(path))
{
    if (isReadOnly) {
        m_fixedLength = orZero(PHYSFS_fileLength(m_handle));
        PHYSFS_setBuffer(m_handle, kBufferBytes);
    }
}

File::~File()
{
    flush();
    PHYSFS_close(m_handle);
}

bool File::seek(std::uint64_t position)
{
    // Loose files would allow this and archives would not.
    if (m_fixedLength && position > *m_fixedLength)
        return false;
    flush();
    return PHYSFS_seek(m_handle, position) != 0;
}

std::uint64_t File::tell() const
{
    return orZero(PHYSFS_tell(m_handle)) + m_unwritten.size();
}

std::uint32_t File::getLength() const
{
    const std::uint64_t length = m_fixedLength ? *m_fixedLength : std::max(orZero(PHYSFS_fileLength(m_handle)), tell());
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(length, std::numeric_limits<std::uint32_t>::max()));
}

void File::flush()
{
    if (m_unwritten.empty())
        return;
    if (orZero(PHYSFS_writeBytes(m_handle, m_unwritten.data(), m_unwritten.size())) != m_unwritten.size())
        markFailed();
    m_unwritten.clear();
}

std::size_t File::readBytes(void* buffer, std::size_t length)
{
    return orZero(PHYSFS_readBytes(m_handle, buffer, length));
}

std::int64_t File::writeBytes(const void* buffer, std::size_t length)
{
    if (m_fixedLength)
        return -1;
    if (m_unwritten.size() + length > kBufferBytes)
        flush();
    if (length > kBufferBytes)
        return PHYSFS_writeBytes(m_handle, buffer, length);
    m_unwritten.append(static_cast<const char*>(buffer), length);
    return static_cast<std::int64_t>(length);
}

} // namespace kro::io
