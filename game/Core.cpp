/*
 * Starts the game and ends it again: logging, window and cursor come first, then brushes, random
 * seed and the root state. The settings are loaded twice, once to open the window and once after
 * the root state exists. The core owns the two log devices, while the log manager is given plain
 * pointers to them, so shutdown has to unregister them.
 */
#include "game/Core.h"

#include "engine/log/HTMLDevice.h"
#include "engine/log/JSONDevice.h"
#include "engine/log/LogManager.h"
#include "engine/log/LogViewer.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/state/StateManager.h"
#include "engine/tools/Random.h"
#include "game/GameInfo.h"
#include "game/settings/SettingsFile.h"
#include "game/state/Root.h"

#include <ctime>

namespace game {

using namespace kro;

namespace {

// Handed to the JSON device as a callback, so it reads the facts when it is called and can include
// a seed that is set only in onInit. Game info or renderer may be absent; their fields then keep
// their defaults.
log::ClosingFacts gatherClosingFacts()
{
    log::ClosingFacts facts;
    if (const IGameInfo* info = IPlatform::instance().getGameInfo()) {
        facts.versionNumber = info->getVersionNumber();
        facts.versionName = info->getVersionName();
        facts.buildDate = info->getBuildDate();
        facts.revisionNumber = info->getRevisionNumber();
        facts.randomSeed = info->getRandomSeed();
    }
    if (const render::RenderManager* renderer = render::RenderManager::find()) {
        const render::DeviceInfo& device = renderer->getDeviceInfo();
        facts.gpuVendor = device.vendor;
        facts.gpuRenderer = device.renderer;
        facts.gpuVersion = device.version;
        facts.gpuExtensions = device.extensions;
    }
    return facts;
}

// The desktop's size and colour depth are the fallback when settings::load(true) returns false.
void openWindow(IPlatform& platform)
{
    if (settings::load(true))
        return;
    const VideoMode desktop = platform.getDesktopVideoMode();
    platform.setVideoMode({desktop.width, desktop.height, desktop.colorBits, true, false, true});
}

} // namespace

void Core::onPreInit(IPlatform& platform)
{
    // The devices are added before anything else, so that the later steps can already be logged.
    log::LogManager& logs = log::LogManager::instance();
    m_htmlLog = std::make_unique<log::HTMLDevice>("log.html");
    logs.addDevice(m_htmlLog.get());
    m_jsonLog = std::make_unique<log::JSONDevice>("log.json", gatherClosingFacts);
    logs.addDevice(m_jsonLog.get());
    logs.setLevelMask(log::LogManager::kAllLevels);
    log::installLogViewer();

    // Before the window, so that it opens with its title, and the log names the build even if it does not open.
    platform.setGameInfo(std::make_unique<GameInfo>());
    platform.setTitle(platform.getGameInfo()->getProductName() + " - " + platform.getGameInfo()->getVersionName());
    openWindow(platform);

    platform.getCursor().loadFolder("cursors");
    platform.getCursor().select("cursor_hand");
}

bool Core::onInit()
{
    scene::SceneManager::instance().loadBrushes("brushes/", false);

    // The same 32 bits go to the game info, as a signed number, and to the generator; casting the
    // stored value back to unsigned gives the seed that repeats a run.
    const auto seed = static_cast<std::uint32_t>(std::time(nullptr));
    getPlatform().getGameInfo()->setRandomSeed(static_cast<std::int32_t>(seed));
    tools::seedRandom(seed);

    kro::state::StateManager::instance().setRoot(tools::makeIntrusive<state::Root>());
    // After the root, whose default volumes the stored ones replace.
    settings::load(false);
    return true;
}

void Core::onShutdown()
{
    // Goes through pointers because a unique_ptr cannot be copied into the list. Each device
    // leaves the manager before it is destroyed, or the manager would keep a dangling pointer.
    for (std::unique_ptr<log::ILogDevice>* device : {&m_htmlLog, &m_jsonLog}) {
        log::LogManager::instance().removeDevice(device->get());
        device->reset();
    }
}

std::unique_ptr<ICore> createCore(IPlatform& platform)
{
    auto core = std::make_unique<Core>();
    core->init(platform);
    return core;
}

} // namespace game
