#pragma once

// Copies values between scripts and pages. What has no counterpart on the other side is left out; docs/pages.md has
// the table, and pages rely on its oddities. No conversion runs a script or fails.

#include "engine/browser/JSValue.h"
#include "engine/script/binding/Table.h"

#include <optional>

namespace kro::ui {

enum class Functions { Hide, Show };

/// A table or an array that contains itself, or lies deeper than a page can take, is cut there: the property is
/// missing, the element undefined. A copy that grows huge is broken off, with an error in the log.
[[nodiscard]] browser::JSValue convertVMValueToJS(const script::Object& value, Functions functions = Functions::Hide);

/// Drops the properties that are null, undefined or arrays.
[[nodiscard]] script::Table convertJSObjectToTable(const browser::JSObject& object);
[[nodiscard]] script::Array convertJSArrayToArray(const browser::JSArray& array);

/// What a script method is called with: nothing for undefined, and an integer for a boolean.
[[nodiscard]] std::optional<script::Object> convertHostArgument(const browser::JSValue& value);
/// What a script gets back from a page method: null for an array.
[[nodiscard]] script::Object convertCallResult(const browser::JSValue& value);

} // namespace kro::ui
