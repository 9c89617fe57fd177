#pragma once

#include "engine/tools/Exception.h"
#include "engine/tools/String.h"

namespace kro::script {

/// The log category of the script host.
inline constexpr const char* kLogTag = "Script";

class ScriptException : public tools::Exception {
public:
    explicit ScriptException(std::string message) : Exception(kLogTag, std::move(message)) {}
};

/// A script file could not be read, compiled, run or written.
class ScriptLoadException : public ScriptException {
public:
    using ScriptException::ScriptException;
};

/// Ends the running native function with a script error made of the pieces.
template <class... Pieces>
[[noreturn]] void throwError(const Pieces&... pieces)
{
    throw ScriptException(tools::concat(pieces...));
}

} // namespace kro::script
