#pragma once

namespace kro::input {

/// Publishes the constants of keys and buttons, and the classes that let both kinds of event be passed to scripts.
void registerInputEventAPI();

} // namespace kro::input
