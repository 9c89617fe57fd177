// The path of an image that a page asks for, which the page may build from any text.

#include "engine/ui/UIDataSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    if (const auto request = kro::ui::UIDataSource::parseProceduralRequest(path)) {
        std::size_t length = request->handler.size();
        for (const std::string& argument : request->arguments)
            length += argument.size();
        // What was parsed out of the path cannot be longer than the path.
        if (length > size)
            __builtin_trap();
    }
    (void)kro::ui::UIDataSource::getMimeType(path);
    return 0;
}
