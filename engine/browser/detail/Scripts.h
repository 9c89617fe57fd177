#pragma once

namespace kro::browser::detail {

/// The texts of Bridge.js (one function expression) and Frame.js, embedded by the build.
extern const char* const kBridgeScript;
extern const char* const kFrameScript;

} // namespace kro::browser::detail
