#pragma once

#include "engine/browser/JSValue.h"

#include <optional>

/// The part of JSON that the bridge needs: scalars and arrays.
namespace kro::browser::detail {

/// How deep the arrays of a message may nest: a value lies inside a few arrays of its message.
constexpr int kMaxJsonDepth = kMaxValueDepth + 8;

/// Undefined when the text is malformed or nested much deeper than a value can be.
JSValue parseJson(std::string_view text);
/// The elements of the array that the text holds, as `parseJson` reads them where the array lies within `enclosing`
/// others; nothing when the text holds something else, is malformed or nests too deep there.
std::optional<JSArray> parseJsonArray(std::string_view text, int enclosing);

/// Appends any bytes as a string literal, with U+FFFD for those that are not UTF-8.
void appendJsonString(std::string& out, std::string_view text);

/// Takes the elements of a parsed array one by one. A field that is missing or of another type reads as zero or empty.
class FieldReader {
public:
    /// `array` must outlive the reader and what it returns.
    explicit FieldReader(const JSValue& array);

    [[nodiscard]] bool atEnd() const { return m_next == m_end; }
    const JSValue& next();
    bool nextBoolean();
    std::int32_t nextInteger();
    std::string_view nextString();

private:
    const JSValue* m_next = nullptr;
    const JSValue* m_end = nullptr;
};

/// Reads the leading fields of an array straight from its text, for as long as each is written plainly: an integer
/// of 32 bits without sign or exponent, a boolean, or a string without escapes, as the bridge writes its own fields.
/// Where `FieldReader` would read the same text the two agree. Once a field is not plain, or the text does not go on as
/// an array, the reader has failed for good and returns zeros, and the text must be parsed in full.
class PlainFieldReader {
public:
    explicit PlainFieldReader(std::string_view text);

    [[nodiscard]] bool hasFailed() const { return m_failed; }
    bool nextBoolean();
    std::int32_t nextInteger();
    std::string_view nextString();
    /// The text of the last field, which the closing bracket follows; empty once failed.
    std::string_view takeLast();

private:
    /// The field's text up to the comma or bracket that ends it, which is passed.
    std::string_view nextField();

    std::string_view m_rest;
    bool m_failed = false;
};

} // namespace kro::browser::detail
