#pragma once

namespace kro::script {

/// Publishes the engine's root functions and the tables "UI", "Math", "IO" and "Class".
void registerGlobalAPI();

} // namespace kro::script
