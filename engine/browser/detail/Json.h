#pragma once

#include "engine/browser/JSValue.h"

/// The part of JSON that the bridge needs: scalars and arrays.
namespace kro::browser::detail {

/// Undefined when the text is malformed or nested much deeper than a value can be.
JSValue parseJson(std::string_view text);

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

} // namespace kro::browser::detail
