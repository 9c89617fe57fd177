/*
 * Publishes build information to scripts as getters that ask the platform at each call, so
 * registering them reads nothing yet.
 */
#include "game/state/GameInfoApi.h"

#include "engine/platform/IPlatform.h"
#include "engine/script/binding/Binding.h"

namespace game {

using namespace kro;

namespace {

// Needs the platform to have its game info by the time a script calls a getter; the pointer is
// dereferenced as it comes.
const IGameInfo& info()
{
    return *IPlatform::instance().getGameInfo();
}

} // namespace

void registerGameInfoAPI()
{
    script::bind(script::publishTable("GameInfo"))
        .function("getCompany", [] { return info().getCompany(); })
        .function("getVersionNumber", [] { return info().getVersionNumber(); })
        .function("getVersionName", [] { return info().getVersionName(); })
        .function("getBuildDate", [] { return info().getBuildDate(); })
        .function("getBuildName", [] { return info().getBuildName(); })
        .function("getRevisionNumber", [] { return info().getRevisionNumber(); })
        .function("getRandomSeed", [] { return info().getRandomSeed(); });
}

} // namespace game
