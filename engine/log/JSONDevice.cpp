/*
 * Builds one JSON object piece by piece as text. The constructor opens the "log" array,
 * writeEntry() adds an object per line, and close() ends the array and appends the facts on the
 * game and the GPU. Until then the brackets stay unbalanced.
 */
#include "engine/log/JSONDevice.h"

#include <utility>

namespace kro::log {
namespace {

using tools::concat;

std::string quote(std::string_view text)
{
    // Pairs with kEscapeLetters by index, so both must keep the same order: a newline, at index 2,
    // becomes a backslash and "n".
    constexpr std::string_view kEscaped = "\b\t\n\f\r\"/\\";
    constexpr std::string_view kEscapeLetters = "btnfr\"/\\";
    constexpr std::string_view kHexDigits = "0123456789abcdef";

    std::string json = "\"";
    for (const char byte : text) {
        if (const std::size_t index = kEscaped.find(byte); index != std::string_view::npos)
            json += concat('\\', kEscapeLetters[index]);
        else if (const auto code = static_cast<unsigned char>(byte); code < ' ')
            json += concat("\\u00", kHexDigits[code / kHexDigits.size()], kHexDigits[code % kHexDigits.size()]);
        else
            json += byte;
    }
    return json + '"';
}

std::string describe(std::string_view key, std::string_view value)
{
    return concat(R"({"key":)", quote(key), R"(,"value":)", quote(value), '}');
}

std::string describeGame(const ClosingFacts& facts)
{
    return concat(describe("Version Number", facts.versionNumber), ',', describe("Version Name", facts.versionName),
                  ',', describe("Build Date", facts.buildDate), ',', describe("Revision Number", facts.revisionNumber),
                  ',', describe("Random Seed", tools::toString(facts.randomSeed)));
}

std::string describeGpu(const ClosingFacts& facts)
{
    std::string json = concat(describe("Vendor", facts.gpuVendor), ',', describe("Renderer", facts.gpuRenderer), ',',
                              describe("Version", facts.gpuVersion));
    std::string extensions;
    for (const std::string& name : facts.gpuExtensions)
        extensions += concat(extensions.empty() ? "" : ",", quote(name));
    // The list is an element of its own beside the key and value pairs, left out when there are no
    // extensions.
    if (!extensions.empty())
        json += concat(R"(,{"extensions":[)", extensions, "]}");
    return json;
}

} // namespace

JSONDevice::JSONDevice(std::string_view fileName, std::function<ClosingFacts()> getFacts)
    : m_file(fileName)
    , m_getFacts(std::move(getFacts))
{
    m_file.append(R"(var LOG={"log":[)");
}

void JSONDevice::writeEntry(LogLevel level, std::string_view tag, std::string_view text)
{
    // Each entry but the first brings the comma before it, so the array is never left with a
    // trailing one.
    std::string entry = std::exchange(m_isFirstEntry, false) ? "{" : ",{";
    entry += concat(R"("datetime":)", quote(getDateTimeText()), ',');
    if (const std::string_view name = getLevelName(level); !name.empty())
        entry += concat(R"("level":)", quote(name), ',');
    m_file.append(concat(entry, R"("tag":)", quote(tag), R"(,"text":)", quote(text), '}'));
}

void JSONDevice::close()
{
    // The destructor calls this again after an explicit close; the ending must not be written
    // twice.
    if (!m_file.isOpen())
        return;
    const ClosingFacts facts = m_getFacts();
    m_file.append(concat(R"(],"game":[)", describeGame(facts), R"(],"system":{"gpu":[)", describeGpu(facts), "]}};"));
    m_file.close();
}

} // namespace kro::log
