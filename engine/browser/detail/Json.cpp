/*
 * Reads and writes JSON made of scalars and arrays. `Parser` eats its text from the front by
 * recursive descent and gathers array elements on a stack that `withElementStack` lends it. An
 * undefined value, which JSON cannot express, marks an error and makes each enclosing array fail
 * in turn, up to the caller. `FieldReader` then walks a parsed array, while `PlainFieldReader`
 * takes leading fields from the raw text without parsing the rest. Its failure is permanent, so a
 * caller can read several fields and ask `hasFailed` once at the end.
 */
#include "engine/browser/detail/Json.h"

#include "engine/tools/ScopeExit.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kro::browser::detail {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr int kHexadecimal = 16;
/// Enough for the fields of a message and a few values.
constexpr std::size_t kTypicalElements = 32;

void appendUtf8(std::string& out, char32_t character)
{
    // `g_unichar_to_utf8` may write up to six bytes.
    char bytes[6];
    out.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(character, bytes)));
}

/// Reads what `JSON.stringify` writes: no blanks, and `\u` only for control characters and lone surrogates.
class Parser {
public:
    /// `elements` is the stack for the elements of the arrays under way, and is left empty.
    Parser(std::string_view text, std::vector<JSValue>& elements) : m_rest(text), m_elements(elements) {}

    JSValue parse()
    {
        JSValue value = readValue(0);
        // Text left over after the value makes the whole input malformed.
        return m_rest.empty() ? std::move(value) : JSValue();
    }

    std::optional<JSArray> parseArray(int enclosing)
    {
        // The same limit as in `readValue`, with `enclosing` as the depth, so an array cut out of
        // a message is judged as it would be in place.
        if (enclosing >= kMaxJsonDepth || !skip("["))
            return std::nullopt;
        std::optional<JSArray> elements = readElements(enclosing + 1);
        return m_rest.empty() ? std::move(elements) : std::nullopt;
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
        // The outermost array is read at depth 1 and an array inside it at depth 2. The limit also
        // bounds the recursion.
        if (skip("["))
            return depth < kMaxJsonDepth ? readArray(depth + 1) : JSValue();
        if (skip("true"))
            return true;
        if (skip("false"))
            return false;
        if (skip("null"))
            return JSValue::null();
        // Whatever is left must be a number. A stray character or the end of the text fails there.
        return readNumber();
    }

    JSValue readArray(int depth)
    {
        std::optional<JSArray> elements = readElements(depth);
        return elements ? JSValue(std::move(*elements)) : JSValue();
    }

    /// What follows the opening bracket. Gathers the elements on a stack that all arrays of the text share, so that
    /// each array is allocated once, at its final size.
    std::optional<JSArray> readElements(int depth)
    {
        if (skip("]"))
            return JSArray();
        // An index, not an iterator, because nested arrays push onto the same vector and may make
        // it reallocate. In `[1,[2,3]]` the inner array starts at index 1, takes 2 and 3 away
        // again, and is then pushed at index 1 itself.
        const std::size_t first = m_elements.size();
        // Runs on every way out, after the result has been built, and leaves the outer arrays'
        // elements untouched.
        const tools::ScopeExit drop([&] { m_elements.resize(first); });
        do {
            // After a trailing comma this meets the closing bracket, which is no value, so `[1,]`
            // is refused.
            m_elements.push_back(readValue(depth));
            if (m_elements.back().isUndefined())
                return std::nullopt;
        } while (skip(","));
        if (!skip("]"))
            return std::nullopt;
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
        // A number that a double cannot hold, such as 1e999, ends here and makes the text
        // malformed.
        if (error != std::errc())
            return {};
        m_rest = {end, m_rest.end()};
        using Limits = std::numeric_limits<std::int32_t>;
        // The range comes first, since casting a double that does not fit is undefined. So 3.0
        // becomes the integer 3, while 2.5 and 2147483648 stay doubles.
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
        // Reached when the text ends before the closing quote or an escape is bad.
        return {};
    }

    bool readEscape(std::string& text)
    {
        if (skip("u")) {
            // Fewer than four digits are left only where the text ends. All of it is then
            // consumed, and `readString` fails for want of a closing quote.
            const std::string_view digits = m_rest.substr(0, 4);
            std::uint16_t unit = 0;
            // Parsing stops at the first character that is no hexadecimal digit, so the end is
            // reached only if all are.
            if (std::from_chars(digits.begin(), digits.end(), unit, kHexadecimal).ptr != digits.end())
                return false;
            m_rest.remove_prefix(digits.size());
            appendUtf8(text, g_unichar_validate(unit) ? unit : kReplacementCharacter);
            return true;
        }
        // Both texts share their indices: the letter n is at 5, and so is the line feed.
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
    std::vector<JSValue>& m_elements;
};

/// Lends each parse of this thread the same stack, so that a message costs no allocation but its arrays. It is left
/// empty, and given back once a long message has made it large.
template <class Parse>
auto withElementStack(Parse parse)
{
    constexpr std::size_t kLargestKept = 1024;
    thread_local std::vector<JSValue> t_elements;
    if (t_elements.capacity() == 0)
        t_elements.reserve(kTypicalElements);
    // Declared before the parse, so it runs once the result exists. The swap frees the memory,
    // which `clear` would keep.
    const tools::ScopeExit trim([] {
        if (t_elements.capacity() > kLargestKept)
            std::vector<JSValue>().swap(t_elements);
    });
    return parse(t_elements);
}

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
    return withElementStack([text](std::vector<JSValue>& elements) { return Parser(text, elements).parse(); });
}

std::optional<JSArray> parseJsonArray(std::string_view text, int enclosing)
{
    return withElementStack(
        [text, enclosing](std::vector<JSValue>& elements) { return Parser(text, elements).parseArray(enclosing); });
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
            // For broken or cut-off sequences GLib returns values that are no valid characters, so
            // this branch sees whole characters only.
            length = static_cast<std::size_t>(g_utf8_next_char(text.data()) - text.data());
            out.append(text, 0, length);
        } else {
            // Just one byte is passed, so that reading can resume at the next. A three-byte
            // character cut after its second byte gives two replacements.
            appendUtf8(out, kReplacementCharacter);
        }
        text.remove_prefix(length);
    }
    out += '"';
}

// Anything but an array leaves both pointers null, so the reader is at its end from the start.
FieldReader::FieldReader(const JSValue& array)
{
    if (array.isArray()) {
        m_next = array.asArray().data();
        m_end = m_next + array.asArray().size();
    }
}

const JSValue& FieldReader::next()
{
    // Shared and static, so the returned reference stays valid. Reading past the end does not
    // advance and may be repeated.
    static const JSValue s_missing;
    return atEnd() ? s_missing : *m_next++;
}

// The typed readers take the field even when its type is wrong, so the fields after it keep their
// places.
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

PlainFieldReader::PlainFieldReader(std::string_view text) : m_rest(text)
{
    if (m_rest.starts_with('['))
        m_rest.remove_prefix(1);
    else
        m_failed = true;
}

// For `[3,true,[1]]` the first two calls give `3` and `true`, and `takeLast` then gives `[1]`.
// Results point into the original text, which must outlive them.
std::string_view PlainFieldReader::nextField()
{
    std::size_t end = 0;
    while (end < m_rest.size() && m_rest[end] != ',' && m_rest[end] != ']')
        ++end;
    if (m_failed || end == m_rest.size() || m_rest[end] == ']') {
        // A field that ends the array is only read by `takeLast`.
        m_failed = true;
        return {};
    }
    const std::string_view field = m_rest.substr(0, end);
    // One more than the field, to pass the comma.
    m_rest.remove_prefix(end + 1);
    return field;
}

bool PlainFieldReader::nextBoolean()
{
    const std::string_view field = nextField();
    // An earlier failure stays, whatever this field holds.
    m_failed = m_failed || (field != "true" && field != "false");
    return !m_failed && field == "true";
}

std::int32_t PlainFieldReader::nextInteger()
{
    const std::string_view field = nextField();
    std::int32_t number = 0;
    // Only what the bridge writes: no sign, no leading zero. Anything else is left to the parser.
    const bool isPlain = !field.empty() && field.front() >= '1' && field.front() <= '9';
    if (m_failed || !(isPlain || field == "0")) {
        m_failed = true;
    } else {
        const auto [end, error] = std::from_chars(field.begin(), field.end(), number);
        // Both tests are needed: `1e3` stops early at the letter, while 2147483648 is read to its
        // end but overflows.
        m_failed = end != field.end() || error != std::errc();
    }
    return m_failed ? 0 : number;
}

std::string_view PlainFieldReader::nextString()
{
    // A string that holds a comma or bracket ends elsewhere, and fails below.
    const std::string_view field = nextField();
    // The length is checked first because a lone quote would make `size() - 2` wrap around. Of
    // `"a,b"` the field is only `"a`, which lacks its closing quote and fails. A backslash fails
    // because the result is a view of the raw text and cannot hold a decoded character.
    const std::string_view text = field.size() >= 2 ? field.substr(1, field.size() - 2) : std::string_view();
    m_failed = m_failed || field.size() < 2 || field.front() != '"' || field.back() != '"' ||
               std::ranges::any_of(text, [](char each) { return each == '"' || each == '\\'; });
    return m_failed ? std::string_view() : text;
}

std::string_view PlainFieldReader::takeLast()
{
    if (m_failed || !m_rest.ends_with(']')) {
        m_failed = true;
        return {};
    }
    // What precedes the final bracket is returned unexamined, even if it is malformed or holds
    // several elements; judging it is left to whoever parses it.
    return m_rest.substr(0, m_rest.size() - 1);
}

} // namespace kro::browser::detail
