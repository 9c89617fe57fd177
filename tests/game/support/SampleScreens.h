#pragma once

// The sample game at 1920 x 1080, held still on one of its screens: `SampleScreens game; game.show(Screen::Skirmish);`
// then `game.readPixels()` for the picture and `game.runFrame()` as often as a measurement needs.

#include "tests/game/support/Game.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace test {

/// In the order in which a player meets them.
enum class Screen { Title, WorldMap, Skirmish };

inline constexpr std::array<Screen, 3> kScreens{Screen::Title, Screen::WorldMap, Screen::Skirmish};

[[nodiscard]] std::string_view getName(Screen screen);

/// The real game on the built data folder, on a clock that moves only while a screen is being reached. Each screen is
/// reached the way a player would, by the commands its page sends, after the same number of frames of the same length
/// and with the same random numbers; the camera is the one the scripts place. Then the clock stands still, and every
/// frame draws the same picture: the animations rest at that moment and the page has settled.
class SampleScreens {
public:
    static constexpr std::uint32_t kWidth = 1920;
    static constexpr std::uint32_t kHeight = 1080;

    /// Starts the game and waits for its title.
    SampleScreens();

    /// Goes on to the screen; an earlier one starts the game again.
    void show(Screen screen);
    [[nodiscard]] Screen getScreen() const { return m_screen; }

    /// One more frame of the screen, drawn to the last pixel and on display.
    void runFrame();
    /// The window's pixels in the last frame.
    [[nodiscard]] kro::render::Image readPixels();

    [[nodiscard]] Game& getGame() { return m_game; }

private:
    void startAtTitle();
    void advance(Screen screen);
    /// Runs frames that take no time until the page has shown what it was told: it has a picture, a new one since
    /// the screen was asked for when `uploadsBefore` counts the uploads until then, and has asked for none for a while.
    void settle(std::optional<std::uint64_t> uploadsBefore = std::nullopt);

    Game m_game{Content::Sample, kWidth, kHeight};
    Screen m_screen = Screen::Title;
};

} // namespace test
