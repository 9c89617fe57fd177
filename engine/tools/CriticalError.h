#pragma once

#include <string_view>

namespace kro {

/// The exit status after a critical error.
constexpr int kCriticalErrorStatus = 1;

/// Tells the player and ends the process. It is called on whichever thread raised the error.
using CriticalErrorHandler = void (*)(std::string_view text);

/// Installs the handler (null for none) and returns the previous one.
CriticalErrorHandler setCriticalErrorHandler(CriticalErrorHandler handler);

/// Logs a failure that the program cannot recover from and hands it to the handler. Without one, the text goes to
/// standard error and the process ends at once. May be called on any thread.
[[noreturn]] void raiseCriticalError(std::string_view text);

} // namespace kro
