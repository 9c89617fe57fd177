#pragma once

// The desktop's helper programs. They are found on PATH and given an argument vector; no shell sees any text.
// They get the environment with which this program was started.
// Nothing here allocates or takes a lock, so it works in a process that has crashed.

namespace kro::platform::os {

/// Hands a URL or an absolute path to the desktop and does not wait for the outcome. Refuses a target that could be
/// taken for an option.
bool openURL(const char* target);

/// Writes the text to standard error, shows it and returns once the player has dismissed it.
void showErrorBox(const char* caption, const char* text);

} // namespace kro::platform::os
