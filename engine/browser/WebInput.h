#pragma once

namespace kro::browser {

enum class MouseButton { Left, Middle, Right };

/// Typing a letter takes three events: `KeyDown`, `Char`, `KeyUp`. Only `Char` enters text; editing keys and shortcuts
/// act on `KeyDown`.
struct WebKeyboardEvent {
    enum class Type { KeyDown, KeyUp, Char };

    Type type = Type::KeyDown;
    /// For `KeyDown` and `KeyUp`: the Windows virtual-key code, which pages read as `keyCode`; -1 for an unknown key.
    /// The key's name is derived from it.
    int virtualKeyCode = -1;
    /// For `Char`: a Unicode code point.
    char32_t character = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
};

} // namespace kro::browser
