// A message from a page. A page whose own scripts imitate the bridge may write any text.

#include "engine/browser/detail/Json.h"
#include "engine/browser/detail/Wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kro::browser;
    const JSValue message = detail::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    RemoteId highestId = 0;
    (void)detail::decodeElements(message, nullptr, highestId);
    (void)detail::decodeValue(message, nullptr, highestId);

    // The leading fields, where they are read in place, must be what the parser reads.
    detail::PlainFieldReader plain(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::int32_t number = plain.nextInteger();
    const std::string_view text = plain.nextString();
    const bool flag = plain.nextBoolean();
    if (std::optional<JSArray> last = detail::parseJsonArray(plain.takeLast(), 1); last && !plain.hasFailed()) {
        detail::FieldReader fields(message);
        if (fields.nextInteger() != number || fields.nextString() != text || fields.nextBoolean() != flag)
            __builtin_trap();
        std::string parsed;
        std::string moved;
        detail::appendArray(parsed, detail::decodeElements(fields.next(), nullptr, highestId));
        detail::appendArray(moved, detail::decodeElements(std::move(*last), nullptr, highestId));
        if (!fields.atEnd() || moved != parsed)
            __builtin_trap();
    }

    // The parsed text, written as a value goes to the page and read back as one comes from it, must stay the same.
    std::string written;
    detail::appendValue(written, message);
    std::string rewritten;
    detail::appendValue(rewritten, detail::decodeValue(detail::parseJson(written), nullptr, highestId));
    if (rewritten != written)
        __builtin_trap();
    return 0;
}
