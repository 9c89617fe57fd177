#pragma once

// The player's hands: input that goes through the X server to the game's window, in this process or in a child. The
// events have been sent when a call returns; the test must still wait for them to arrive.

#include <string>
#include <vector>

namespace test {

/// The id of the visible window whose title begins with "Korvath", once there is one.
[[nodiscard]] std::string findGameWindow();
void focusGameWindow();
/// Gives the focus to nothing.
void unfocusGameWindow();
/// As the window manager's close button does.
void closeGameWindow();

/// In the window's pixels.
void movePointer(int x, int y);
/// X numbers the buttons 1 left, 2 middle, 3 right, 4 wheel up, 5 wheel down.
void click(int button = 1);
/// Takes X key names, such as "F1" or "shift+Return". Keys go to the focus, or else to the window under the pointer.
void pressKey(const std::string& key);

/// For everything else: {"keydown", "a"}, {"mouseup", "1"}, {"type", "text"}.
std::string xdotool(std::vector<std::string> arguments);

} // namespace test
