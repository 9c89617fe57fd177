/*
 * Brings the game up in stages and takes it down again. Initialisation registers the script
 * interfaces, starts the page and builds both scenes; the page's callbacks then find the root
 * screen and start the root script. Loading that script publishes its table and runs its own
 * initialisation. Two flags guard the start against running twice, and a weak reference to the
 * page's module carries the frame rate to it on each update.
 */
#include "game/state/Root.h"

#include "engine/platform/IPlatform.h"
#include "engine/render/RenderManager.h"
#include "engine/resource/ResourcePackage.h"
#include "engine/script/api/InputApi.h"
#include "engine/script/api/TimeApi.h"
#include "engine/script/binding/Binding.h"
#include "engine/time/TimeManager.h"
#include "engine/tools/CriticalError.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIScriptObject.h"
#include "engine/ui/UIView.h"
#include "game/map/SceneUIBridge.h"
#include "game/map/ScriptApi.h"
#include "game/settings/SettingsApi.h"
#include "game/state/GameInfoApi.h"
#include "game/state/SceneTest.h"
#include "game/state/SoundBridge.h"
#include "game/strategic/StrategicScene.h"
#include "game/tactical/TacticalScene.h"

namespace game::state {

using namespace kro;

namespace {

constexpr std::int32_t kTitleFadeMilliseconds = 3000;

ui::UIView& getView()
{
    return ui::UIManager::instance().getView();
}

// The caller's pointer keeps the package object alive, so the root holds both of its packages in
// members.
auto loadPackage(std::string path)
{
    auto package = tools::makeIntrusive<resource::ResourcePackage>(std::move(path));
    package->load();
    return package;
}

void showVersion(const ui::UIScriptObject& module)
{
    const IGameInfo* info = IPlatform::instance().getGameInfo();
    if (!info)
        raiseCriticalError("Failed to load Game Version.");
    module.invokeAsyncString("setVersion",
                             tools::concat("Build: ", info->getBuildName(), " - Date: ", info->getBuildDate()));
}

} // namespace

Root::Root() : ScriptState("RootState")
{
}

Root::~Root() = default;

void Root::onInit()
{
    // Only running out of memory is turned into a critical error here; other exceptions pass
    // through.
    try {
        createServices();
    } catch (const std::bad_alloc&) {
        raiseCriticalError("Failed to create root state. Reason: Out of memory.");
    }
}

void Root::createServices()
{
    m_sound = std::make_unique<SoundBridge>();
    m_sceneToUI = std::make_unique<SceneUIBridge>();
    registerGameInfoAPI();
    input::registerInputEventAPI();
    registerScriptAPI();
    time::registerTimeAPI();
    // The settings keep this function in a static that can outlive the root, so it holds a weak
    // reference and does nothing once the root is gone.
    settings::registerSettingsAPI([root = tools::WeakRef<Root>(this)](const VideoMode& mode) {
        if (const Root* self = root.get())
            self->onVideoModeSet(mode);
    });

    // The page loads in its own process meanwhile. It is first heard in the first frame, when all of this exists.
    getView().addListener(this);
    getView().loadURL("asset://data/ui/main.html");

    m_strategicScene = std::make_unique<strategic::StrategicScene>();
    m_tacticalScene = std::make_unique<tactical::TacticalScene>();
    m_sound->fadeInMusic("music/title.music", kTitleFadeMilliseconds);
    m_startPackage = loadPackage("preload/on_start.txt");
}

void Root::onVideoModeSet(const VideoMode& mode) const
{
    // The settings interface is registered before the tactical scene is built, and onFinish drops
    // the scene while the root still exists, so there may be none.
    if (m_tacticalScene)
        m_tacticalScene->getTerrainLayer().setFlag(scene::layer::HexLayerFlag::DepthOfField, mode.depthOfField);
}

void Root::onFinish()
{
    // The last callbacks of the states, and then of the maps' entities, may use everything that goes after them.
    releaseChildren();
    // From here on things go in the reverse of the order in which createServices made them.
    m_tacticalScene.reset();
    m_strategicScene.reset();
    getView().removeListener(this);
    m_fpsModule.reset();
    m_sceneToUI.reset();
    m_sound.reset();
}

void Root::onUpdate()
{
    // Null until the root screen has registered, and again if the module goes away.
    if (const ui::UIScriptObject* module = m_fpsModule.get())
        module->invokeAsync("setFPS", time::TimeManager::instance().getFramesPerSecond());
}

void Root::onRender()
{
    render::RenderManager::instance().clearScreen();
}

bool Root::onKeyInput(const input::Key::Event& event)
{
    // Acts on release, so holding the key down switches the view only once.
    if (event.key != input::Key::Code::F1 || event.state != input::Key::State::Up)
        return false;
    getView().setShown(!getView().isShown());
    return true;
}

void Root::onScreenRegistered(ui::UIView& /*view*/, ui::UIScriptObject* screen)
{
    if (!screen)
        raiseCriticalError("Failed to get registered UI screen.");
    // The page may register other screens too; they are passed over, and onRegisterScreensEnd
    // checks that the root screen was among them.
    if (screen->getName() != "RootScreen")
        return;

    m_hasRootScreen = true;
    m_fpsModule = screen->queryComponent("FPSModule");
    if (const ui::UIScriptObject* module = screen->queryComponent("VersionModule"))
        showVersion(*module);
    screen->invoke("show");
}

void Root::onRegisterScreensEnd(ui::UIView& /*view*/)
{
    if (!m_hasRootScreen)
        raiseCriticalError("Root Screen not found.");
    startRootScript();
}

void Root::startRootScript()
{
    // The script's first calls into the page may make that register more screens.
    if (m_isScriptLoaded || m_isScriptLoading)
        return;
    // Added before the script loads, so that the root already has a child when m_isScriptLoaded
    // turns true. Otherwise isActive could be false for a script that adds no state at once.
    addChild(tools::makeIntrusive<SceneTest>());

    // Covers the time in which the script's onInit runs, as m_isScriptLoaded is set only after it.
    m_isScriptLoading = true;
    loadScript("scripts/root_state.nut");
    m_isScriptLoading = false;

    show();
    if (!m_runningPackage)
        m_runningPackage = loadPackage("preload/on_running.txt");
}

void Root::onScriptLoaded(script::ScriptBridge& bridge)
{
    // The base class must fill in the callbacks first, or the onInit call below would find none.
    ScriptState::onScriptLoaded(bridge);
    script::rootTable().set("RootState", getScriptTable());
    // Named with its class on purpose: a plain onInit() would reach Root's override and create all
    // the services again. The global "RootState" is set before it, so the script's onInit can
    // already use it.
    ScriptState::onInit();
    m_isScriptLoaded = true;
}

void Root::onScriptUnloaded(script::ScriptBridge& bridge)
{
    ScriptState::onScriptUnloaded(bridge);
    m_isScriptLoaded = false;
}

} // namespace game::state
