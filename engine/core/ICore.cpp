#include "engine/core/ICore.h"

#include "engine/input/InputActionManager.h"
#include "engine/input/InputManager.h"
#include "engine/io/FileManager.h"
#include "engine/log/LogManager.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/RenderManager.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ScriptManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/state/StateManager.h"
#include "engine/time/TimeManager.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/ThreadPool.h"
#include "engine/ui/UIManager.h"

#include <optional>

namespace kro {
namespace {

constexpr std::string_view kTag = "Core";

template <class Manager>
void create(std::optional<Manager>& manager, std::string_view name)
{
    tools::logDebug(kTag, "Initializing ", name, " Manager");
    manager.emplace();
}

/// An exception that nothing caught is a critical error that tells its cause, at start-up and shut-down as in a frame;
/// left to the runtime it would end the process as a crash.
template <class Action>
void failCriticallyOnExceptions(Action&& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        raiseCriticalError(error.what());
    } catch (...) {
        raiseCriticalError("");
    }
}

} // namespace

/// They are destroyed from the last to the first.
struct ICore::Managers {
    ~Managers()
    {
        states.reset();
        // Timers hold script values.
        if (time)
            time->discardTimers();
    }

    tools::ThreadPool threads;
    std::optional<time::TimeManager> time;
    std::optional<io::FileManager> files;
    std::optional<log::LogManager> log;
    std::optional<resource::ResourceManager> resources;
    std::optional<input::InputManager> input;
    std::optional<sound::SoundManager> sound;
    std::optional<render::RenderManager> render;
    std::optional<scene::SceneManager> scenes;
    std::optional<script::ScriptManager> scripts;
    std::optional<ui::UIManager> ui;
    std::optional<input::InputActionManager> inputActions;
    std::optional<state::StateManager> states;
};

ICore::ICore() = default;

ICore::~ICore()
{
    if (m_platform)
        m_platform->setWindowRecreatedCallback({});
}

void ICore::init(IPlatform& platform)
{
    if (m_isInitialized)
        return;
    m_platform = &platform;
    m_platform->setWindowRecreatedCallback([this] { resetGraphics(); });

    failCriticallyOnExceptions([&] {
        createServices();
        tools::logInfo(kTag, "Initializing engine core.");
        onPreInit(platform);
        createManagers();
        m_hasStarted = onInit();
        m_managers->render->logDeviceInfo();
    });
    m_isInitialized = true;
}

void ICore::createServices()
{
    m_managers = std::make_unique<Managers>();
    m_managers->threads.start();
    m_managers->time.emplace(m_platform->getClock());
    m_managers->files.emplace(m_platform->getFolders()).init();
    m_managers->log.emplace();
    m_managers->time->update();
}

void ICore::createManagers()
{
    create(m_managers->resources, "Resource");
    create(m_managers->input, "Input");
    create(m_managers->render, "Render");
    create(m_managers->sound, "Sound");
    create(m_managers->scenes, "Scene");
    create(m_managers->scripts, "Script");
    // These three listen to input, and are asked in this order.
    create(m_managers->ui, "UI");
    create(m_managers->inputActions, "Input Action");
    create(m_managers->states, "State");
}

bool ICore::update()
{
    if (!m_hasStarted)
        return false;
    failCriticallyOnExceptions([this] { runFrame(); });
    return !m_hasEnded;
}

void ICore::runFrame()
{
    m_platform->processEvents();
    m_managers->time->update();
    m_managers->input->dispatch();
    m_hasEnded = m_hasEnded || !updateStates();
    if (m_hasEnded)
        return;

    m_managers->ui->getWebCore().update();
    m_managers->states->render();
    m_managers->resources->update();
    m_managers->scripts->update();
    m_managers->sound->update();
    m_managers->ui->update();
}

bool ICore::updateStates()
{
    const state::StatePointer root = m_managers->states->getRoot();
    if (!root)
        return false;
    root->update();
    return root->isActive();
}

void ICore::onFocusChanged(bool hasFocus)
{
    if (!m_isInitialized)
        return;
    if (hasFocus) {
        m_managers->time->catchUp();
        m_managers->sound->resumeAll();
    } else {
        m_managers->sound->pauseAll();
    }
}

void ICore::resetGraphics()
{
    if (!m_isInitialized)
        return;
    m_managers->resources->reloadAll();
    m_managers->render->reset();
    scene::Camera::resizeAll();
    m_managers->ui->onResize();
    if (const state::StatePointer root = m_managers->states->getRoot())
        root->notifyContextLost();
}

void ICore::shutdown()
{
    if (!m_isInitialized)
        return;
    m_isInitialized = false;
    m_hasStarted = false;
    tools::logInfo(kTag, "Shutting down engine core.");
    failCriticallyOnExceptions([this] {
        onShutdown();
        m_managers.reset();
    });
}

} // namespace kro
