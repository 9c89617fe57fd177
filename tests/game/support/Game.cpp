/*
 * Runs the whole game inside the test process, on a clock that moves only when a frame is stepped.
 * The constructor writes the content and a settings file, `start` builds the platform and then the
 * core on them, and `stop` takes both down again. Frames pass through `step`, which `run` and
 * `runUntil` repeat, so neither may be called before `start`.
 */
#include "tests/game/support/Game.h"

#include "engine/log/LogManager.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/render/RenderManager.h"
#include "engine/state/StateManager.h"
#include "game/Core.h"
#include "game/settings/Records.h"
#include "tests/support/Environment.h"

namespace test {

using namespace kro;

namespace {

/// Also captures what is logged after the game has closed its files.
class CapturedCore final : public game::Core, private log::ILogDevice {
public:
    explicit CapturedCore(LogCapture& capture) : m_capture(capture) {}

private:
    void onPreInit(IPlatform& platform) override
    {
        // Added before the base class does its part, so that what is logged during its own
        // onPreInit is captured too.
        log::LogManager::instance().addDevice(this);
        Core::onPreInit(platform);
    }

    void writeEntry(log::LogLevel level, std::string_view tag, std::string_view text) override
    {
        m_capture.log(level, tag, text);
    }

    // Game declares its log before its core, so the log outlives this reference.
    LogCapture& m_capture;
};

} // namespace

Game::Game(Content content, std::uint32_t width, std::uint32_t height)
{
    requireDisplay();
    if (content == Content::BareGame)
        writeBareGame(*this);
    writeFile(getWritableFolder() / "config.cfg", makeVideoSettings({width, height, 32, false, false, false}));
}

Game::~Game()
{
    stop();
}

void Game::start()
{
    // The base folder's parent ends the search path, which puts the built data there without a copy.
    io::Folders folders = getFolders();
    folders.base = getBuildFolder() / "data/shaders/";
    m_platform = std::make_unique<DesktopPlatform>(folders, m_clock);
    m_core = std::make_unique<CapturedCore>(m_log);
    m_core->init(*m_platform);

    const state::StatePointer root = state::StateManager::instance().getRoot();
    if (!runUntil([&root] { return root->isShown(); }, {}))
        throw std::runtime_error("The root script has not started.");
}

void Game::stop()
{
    // Without a core there is nothing to shut down, which lets the destructor follow an explicit
    // `stop` or a game that never started.
    if (m_core)
        m_core->shutdown();
    // The core goes first, because it was initialised with a reference to the platform.
    m_core.reset();
    m_platform.reset();
    // These settings are globals of the process and would otherwise carry over into the next game
    // started in it.
    game::settings::control = game::settings::ControlSettings();
    game::settings::gameplay = game::settings::GameplaySettings();
    game::settings::tempGameplay = game::settings::TempGameplaySettings();
}

bool Game::step(std::chrono::microseconds duration)
{
    // Swapping first leaves the new frame readable.
    m_platform->display();
    m_clock.advance(duration);
    return m_core->update();
}

void Game::run(std::chrono::milliseconds duration)
{
    // The last frame takes what is left: 50 ms become frames of 20, 20 and 10 ms. A duration of
    // zero runs none.
    for (; duration.count() > 0; duration -= kFrameTime)
        step(std::min(duration, kFrameTime));
}

bool Game::runUntil(const std::function<bool()>& isDone, std::chrono::microseconds frameTime)
{
    return waitUntil([&] {
        step(frameTime);
        return isDone();
    });
}

render::Image Game::takeScreenshot(const std::string& name)
{
    render::Image picture = render::RenderManager::instance().readScreen();
    if (!name.empty()) {
        const std::vector<std::uint8_t> file = picture.encodePng();
        writeFile(getScreenshotPath(name), std::string(file.begin(), file.end()));
    }
    return picture;
}

} // namespace test
