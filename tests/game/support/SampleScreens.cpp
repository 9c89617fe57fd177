#include "tests/game/support/SampleScreens.h"

#include "engine/input/InputManager.h"
#include "engine/render/RenderManager.h"
#include "engine/tools/Random.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIView.h"
#include "engine/ui/UIViewRenderer.h"
#include "tests/support/Environment.h"

#include <epoxy/gl.h>

#include <stdexcept>

namespace test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

/// Played before each screen is held. The frame rate that the page shows is counted over whole seconds of the clock,
/// and the one that ends last within this time holds none of the frames that took no time.
constexpr std::chrono::milliseconds kLead{2500};
/// The page has settled once it has asked for no new picture for this long.
constexpr auto kPageQuiet = 1s;
constexpr auto kPageLimit = 60s;
/// The walk to the first beacon takes some seconds of play.
constexpr std::chrono::milliseconds kWalkLimit{120s};
constexpr std::uint32_t kRandomSeed = 1;
/// The pointer rests there, on the title's picture and on the card at the top left of both maps, so that it points
/// at no tile.
constexpr kro::vec2i kRestingPointer{40, 40};

/// Each is what a click on the page sends, and what the log then says.
struct Way {
    std::string_view command;
    std::string_view arrival;
};

Way getWayTo(Screen screen)
{
    switch (screen) {
    case Screen::Title:
        return {"", "Showing TitleScreen."};
    case Screen::WorldMap:
        return {R"(RootState.get("title").play())", "Showing WorldScreen."};
    case Screen::Skirmish:
        // The first beacon is the nearest, with the fewest golems.
        return {R"(RootState.get("world").goToBeacon(0))", "Round 1: Your turn."};
    }
    throw std::logic_error("No such screen.");
}

} // namespace

std::string_view getName(Screen screen)
{
    switch (screen) {
    case Screen::Title:
        return "title";
    case Screen::WorldMap:
        return "world map";
    case Screen::Skirmish:
        return "skirmish";
    }
    return "";
}

SampleScreens::SampleScreens()
{
    // The stock settings: full screen, with vertical sync.
    writeFile(m_game.getWritableFolder() / "config.cfg", makeVideoSettings({kWidth, kHeight, 32, true, true, false}));
    startAtTitle();
}

void SampleScreens::show(Screen screen)
{
    if (screen < m_screen) {
        m_game.stop();
        startAtTitle();
    }
    while (m_screen < screen)
        advance(static_cast<Screen>(static_cast<int>(m_screen) + 1));
}

void SampleScreens::runFrame()
{
    m_game.step(0us);
    glFinish();
}

kro::render::Image SampleScreens::readPixels()
{
    return kro::render::RenderManager::instance().readScreen();
}

void SampleScreens::startAtTitle()
{
    m_game.start();
    advance(Screen::Title);
    namespace Pointer = kro::input::Pointer;
    kro::input::InputManager::instance().pushPointerEvent(
        {Pointer::Button::Pointer, Pointer::State::Moved, kRestingPointer.x, kRestingPointer.y});
    settle();
}

void SampleScreens::advance(Screen screen)
{
    const Way way = getWayTo(screen);
    kro::tools::seedRandom(kRandomSeed);
    const std::uint64_t uploadsBefore = kro::render::RenderManager::instance().getStatistics().textureUploads;
    if (!way.command.empty())
        runScript(way.command);

    const std::string arrival(way.arrival);
    std::chrono::milliseconds played{0};
    while (m_game.getLog().take(arrival) == 0) {
        if (played > kWalkLimit)
            throw std::runtime_error("The game never logged \"" + arrival + "\".");
        m_game.step(Game::kFrameTime);
        played += Game::kFrameTime;
    }
    m_game.run(kLead);
    // A new screen of the page is a new picture; the title's is its first.
    settle(way.command.empty() ? std::nullopt : std::optional(uploadsBefore));
    m_screen = screen;
}

void SampleScreens::settle(std::optional<std::uint64_t> uploadsBefore)
{
    const auto& statistics = kro::render::RenderManager::instance().getStatistics();
    kro::ui::UIView& view = kro::ui::UIManager::instance().getView();
    // On a busy machine the page may be quiet for a while only because it has not painted yet.
    const auto hasPainted = [&] {
        return view.getRenderer().findSurface(view.getWebView()) != nullptr &&
               (!uploadsBefore || statistics.textureUploads > *uploadsBefore);
    };
    const Clock::time_point start = Clock::now();
    Clock::time_point lastChange = start;
    std::uint64_t uploads = statistics.textureUploads;
    while (Clock::now() - lastChange < kPageQuiet || !hasPainted()) {
        if (Clock::now() - start > kPageLimit)
            throw std::runtime_error("The page never settles.");
        runFrame();
        if (statistics.textureUploads != uploads) {
            uploads = statistics.textureUploads;
            lastChange = Clock::now();
        }
    }
}

} // namespace test
