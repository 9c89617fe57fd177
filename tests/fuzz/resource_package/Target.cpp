// A package list, one resource path a line, from the data folder or a mod.

#include "engine/resource/ResourcePackage.h"
#include "tests/io/support/TempFileSystem.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static test::TempFileSystem files;
    const std::filesystem::path path = files.write("package.txt", "");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const kro::resource::ResourcePackage package("package.txt");
    std::size_t length = 0;
    for (const std::string& item : package.getItems())
        length += item.size();
    // The items are pieces of the file.
    if (length > size)
        __builtin_trap();
    return 0;
}
