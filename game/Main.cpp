/*
 * Runs the engine's main loop with the game's own core.
 */
#include "engine/core/MainLoop.h"
#include "game/Core.h"

int main()
{
    return kro::runMainLoop([](kro::IPlatform& platform) { return game::createCore(platform); });
}
