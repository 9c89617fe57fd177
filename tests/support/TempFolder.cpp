/*
 * Creates uniquely named folders for tests, and reads and writes whole files in binary mode.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    std::string pattern = fs::temp_directory_path() / "korvath-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the real name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot create " + pattern);
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

fs::path TempFolder::write(const fs::path& name, std::string_view contents) const
{
    fs::path path = m_path / name;
    fs::create_directories(path.parent_path());
    // Flushed here, so that a failed write shows in the stream's state.
    if (!(std::ofstream(path, std::ios::binary) << contents << std::flush))
        throw std::runtime_error("Cannot write " + path.string());
    return path;
}

std::string readFile(const fs::path& path)
{
    std::ostringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
}

} // namespace test
