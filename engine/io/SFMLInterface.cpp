#include "engine/io/SFMLInterface.h"

#include "engine/io/FileManager.h"

namespace kro::io {
namespace {

constexpr sf::Int64 kFailure = -1;

} // namespace

sf::Int64 SFMLInterface::read(void* data, sf::Int64 size)
{
    if (!m_file || size < 0)
        return kFailure;
    const std::size_t count = m_file->read(data, static_cast<std::size_t>(size));
    return count > 0 ? static_cast<sf::Int64>(count) : kFailure;
}

sf::Int64 SFMLInterface::seek(sf::Int64 position)
{
    return m_file && position >= 0 && m_file->seek(static_cast<std::uint64_t>(position)) ? position : kFailure;
}

sf::Int64 SFMLInterface::tell()
{
    return m_file ? static_cast<sf::Int64>(m_file->tell()) : kFailure;
}

sf::Int64 SFMLInterface::getSize()
{
    return m_file ? sf::Int64{m_file->getLength()} : kFailure;
}

SFMLInterface openSoundStream(std::string_view path)
{
    return SFMLInterface(FileManager::instance().openFile(OpenMode::Read, path));
}

} // namespace kro::io
