#pragma once

#include "engine/tools/FunctionRef.h"

#include <memory>

namespace kro {

class ICore;
class IPlatform;

/// The whole life of the program: failure handlers, platform, core, frames, shut-down. `createCore` returns the game's
/// core, initialised. The result is the exit status. Call it once, on the main thread.
int runMainLoop(tools::FunctionRef<std::unique_ptr<ICore>(IPlatform&)> createCore);

} // namespace kro
