#pragma once

#include "engine/io/File.h"

#include <SFML/System/InputStream.hpp>

namespace kro::io {

/// Lets the audio library decode from the virtual file system. Without a file every operation fails.
class SFMLInterface final : public sf::InputStream {
public:
    SFMLInterface() = default;
    explicit SFMLInterface(FilePointer file) : m_file(std::move(file)) {}

    [[nodiscard]] bool isOpen() const { return static_cast<bool>(m_file); }

    /// Answers -1, not 0, at the end of the file.
    sf::Int64 read(void* data, sf::Int64 size) override;
    sf::Int64 seek(sf::Int64 position) override;
    sf::Int64 tell() override;
    sf::Int64 getSize() override;

private:
    FilePointer m_file;
};

/// The result holds no file when `path` cannot be opened, which has then been logged.
[[nodiscard]] SFMLInterface openSoundStream(std::string_view path);

} // namespace kro::io
