#pragma once

namespace kro::platform::os {

/// From now on SIGINT and SIGTERM only set `isQuitRequested`.
void catchQuitSignals();
[[nodiscard]] bool isQuitRequested();

/// Has `callback` called, on the thread at fault, for every hardware exception and for `abort`. It runs inside a signal
/// handler and must not return. The calling thread gets a spare stack for it, so that its stack may overflow.
void catchCrashSignals(void (*callback)());

} // namespace kro::platform::os
