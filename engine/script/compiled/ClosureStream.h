#pragma once

// Compiled script files: Squirrel's closure stream, always with 32-bit integers and floats. The machine here has wider
// integers and trusts what it reads, so every stream is taken apart, checked and put together again on its way.

#include "engine/script/binding/Object.h"

#include <optional>
#include <string_view>

namespace kro::script {

/// The contents of the compiled file of a program; nothing when one of its integers does not fit 32 bits, since the
/// file would then behave differently from its source.
[[nodiscard]] std::optional<std::string> saveClosure(const Object& program);

/// Throws ScriptException for a damaged file.
[[nodiscard]] Object loadClosure(std::string_view stored);

} // namespace kro::script
