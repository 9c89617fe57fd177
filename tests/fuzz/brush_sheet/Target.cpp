// A ".brush" file from the data folder or a mod.

#include "engine/scene/BrushSheet.h"
#include "engine/tools/Exception.h"
#include "tests/io/support/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    test::MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
    try {
        (void)kro::scene::BrushSheet::read(stream, "fuzz.brush");
    } catch (const kro::tools::Exception&) {
    }
    return 0;
}
