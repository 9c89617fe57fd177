#include "engine/browser/detail/Json.h"

#include "engine/tools/ScopeExit.h"

#include <glib.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace kro::browser::detail {

namespace {

/// A value lies inside a few arrays of its message.
constexpr int kMaxJsonDepth = kMaxValueDepth + 8;
constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr int kHexadecimal = 16;
/// Enough for the fields of a message and a few values.
constexpr std::size_t kTypicalElements = 32;

void appendUtf8(std::string& out, char32_t character)
{
    char bytes[6];
    out.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(character, bytes)));
}

/// Reads what `JSON.stringify` writes: no blanks, and `\u` only for control characters and lone surrogates.
class Parser {
public:
    explicit Parser(std::string_view text) : m_rest(text) { m_elements.reserve(kTypicalElements); }

    JSValue parse()
    {
        JSValue value = readValue(0);
        return m_rest.empty() ? std::move(value) : JSValue();
    }

private:
    bool skip(std::string_view token)
    {
        if (!m_rest.starts_with(token))
            return false;
        m_rest.remove_prefix(token.size());
        return true;
    }

    JSValue readValue(int depth)
    {
        if (skip("\""))
            return readString();
        if (skip("["))
            return depth < kMaxJsonDepth ? readArray(depth + 1) : JSValue();
        if (skip("true"))
            return true;
        if (skip("false"))
            return false;
        if (skip("null"))
            return JSValue::null();
        return readNumber();
    }

    /// Gathers the elements on a stack that all arrays of the text share, so that each array is allocated once, at its
    /// final size.
    JSValue readArray(int depth)
    {
        if (skip("]"))
            return JSArray();
        const std::size_t first = m_elements.size();
        const tools::ScopeExit drop([&] { m_elements.resize(first); });
        do {
            m_elements.push_back(readValue(depth));
            if (m_elements.back().isUndefined())
                return {};
        } while (skip(","));
        if (!skip("]"))
            return {};
        const auto begin = m_elements.begin() + static_cast<std::ptrdiff_t>(first);
        return JSArray(std::make_move_iterator(begin), std::make_move_iterator(m_elements.end()));
    }

    JSValue readNumber()
    {
        // Beyond JSON's numbers, from_chars also reads "inf", "nan" and ".5".
        const std::string_view magnitude = m_rest.substr(m_rest.starts_with('-') ? 1 : 0);
        if (magnitude.empty() || magnitude.front() < '0' || magnitude.front() > '9')
            return {};
        double number = 0;
        const auto [end, error] = std::from_chars(m_rest.begin(), m_rest.end(), number);
        if (error != std::errc())
            return {};
        m_rest = {end, m_rest.end()};
        using Limits = std::numeric_limits<std::int32_t>;
        if (number >= Limits::min() && number <= Limits::max() && number == std::trunc(number))
            return static_cast<std::int32_t>(number);
        return number;
    }

    JSValue readString()
    {
        std::string text;
        while (!m_rest.empty()) {
            const char next = m_rest.front();
            m_rest.remove_prefix(1);
            if (next == '"')
                return text;
            if (next != '\\')
                text += next;
            else if (!readEscape(text))
                break;
        }
        return {};
    }

    bool readEscape(std::string& text)
    {
        if (skip("u")) {
            const std::string_view digits = m_rest.substr(0, 4);
            std::uint16_t unit = 0;
            if (std::from_chars(digits.begin(), digits.end(), unit, kHexadecimal).ptr != digits.end())
                return false;
            m_rest.remove_prefix(digits.size());
            appendUtf8(text, g_unichar_validate(unit) ? unit : kReplacementCharacter);
            return true;
        }
        constexpr std::string_view kLetters = "\"\\/bfnrt";
        constexpr std::string_view kMeanings = "\"\\/\b\f\n\r\t";
        const std::size_t index = m_rest.empty() ? kLetters.npos : kLetters.find(m_rest.front());
        if (index == kLetters.npos)
            return false;
        m_rest.remove_prefix(1);
        text += kMeanings[index];
        return true;
    }

    std::string_view m_rest;
    std::vector<JSValue> m_elements;
};

void appendAscii(std::string& out, char character)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    const auto code = static_cast<unsigned char>(character);
    if (character < ' ')
        out.append("\\u00").append({kDigits[code / kDigits.size()], kDigits[code % kDigits.size()]});
    else if (character == '"' || character == '\\')
        out.append({'\\', character});
    else
        out += character;
}

} // namespace

JSValue parseJson(std::string_view text)
{
    return Parser(text).parse();
}

void appendJsonString(std::string& out, std::string_view text)
{
    constexpr unsigned char kLastAscii = 0x7F;
    out += '"';
    while (!text.empty()) {
        std::size_t length = 1;
        if (static_cast<unsigned char>(text.front()) <= kLastAscii) {
            appendAscii(out, text.front());
        } else if (g_unichar_validate(g_utf8_get_char_validated(text.data(), std::ssize(text)))) {
            length = static_cast<std::size_t>(g_utf8_next_char(text.data()) - text.data());
            out.append(text, 0, length);
        } else {
            appendUtf8(out, kReplacementCharacter);
        }
        text.remove_prefix(length);
    }
    out += '"';
}

FieldReader::FieldReader(const JSValue& array)
{
    if (array.isArray()) {
        m_next = array.asArray().data();
        m_end = m_next + array.asArray().size();
    }
}

const JSValue& FieldReader::next()
{
    static const JSValue s_missing;
    return atEnd() ? s_missing : *m_next++;
}

bool FieldReader::nextBoolean()
{
    const JSValue& field = next();
    return field.isBoolean() && field.asBoolean();
}

std::int32_t FieldReader::nextInteger()
{
    const JSValue& field = next();
    return field.isInteger() ? field.asInteger() : 0;
}

std::string_view FieldReader::nextString()
{
    const JSValue& field = next();
    return field.isString() ? std::string_view(field.asString()) : std::string_view();
}

} // namespace kro::browser::detail
