/*
 * Builds GDK events by hand and delivers them straight to one widget. The public methods create an
 * event with `makeEvent`, fill in its fields and send it; pointer events take position and state
 * from `place`. State carries over between calls: `moveMouse` sets the position that buttons and
 * wheel use, and `sendKey` sets the modifiers that later pointer events carry. A key press also
 * decides what becomes of the character that follows it. The widget must already have its GDK
 * window.
 */
#include "engine/browser/detail/InputInjector.h"

#include <cmath>

namespace kro::browser::detail {

namespace {

/// The physical key "Lang1" tells Frame.js that a key press stands for a character, not for a key.
constexpr GdkKeymapKey kCharacterKey{.keycode = 130};

/// Virtual-key codes `first` to `last` have consecutive key symbols.
struct KeyRange {
    int first;
    int last;
    guint symbol;
};

// Code 38 lies in the range from 36 to 40 and gives `GDK_KEY_Home` + 2, which is `GDK_KEY_Up`.
// Letters come out in lower case, and `sendKey` raises them when Shift is held.
constexpr KeyRange kKeyRanges[] = {
    {8, 8, GDK_KEY_BackSpace},   {9, 9, GDK_KEY_Tab},
    {13, 13, GDK_KEY_Return},    {16, 16, GDK_KEY_Shift_L},
    {17, 17, GDK_KEY_Control_L}, {18, 18, GDK_KEY_Alt_L},
    {19, 19, GDK_KEY_Pause},     {20, 20, GDK_KEY_Caps_Lock},
    {27, 27, GDK_KEY_Escape},    {32, 32, GDK_KEY_space},
    {33, 35, GDK_KEY_Page_Up},   {36, 40, GDK_KEY_Home},
    {45, 45, GDK_KEY_Insert},    {46, 46, GDK_KEY_Delete},
    {48, 57, GDK_KEY_0},         {65, 90, GDK_KEY_a},
    {96, 105, GDK_KEY_KP_0},     {106, 111, GDK_KEY_KP_Multiply},
    {112, 135, GDK_KEY_F1},      {145, 145, GDK_KEY_Scroll_Lock},
};

guint symbolOf(int virtualKeyCode)
{
    for (const auto& [first, last, symbol] : kKeyRanges) {
        if (virtualKeyCode >= first && virtualKeyCode <= last)
            return symbol + static_cast<guint>(virtualKeyCode - first);
    }
    // A key without an entry is still sent, with this symbol.
    return GDK_KEY_VoidSymbol;
}

/// The toolkit matches editing keys and shortcuts by this, not by the symbol.
GdkKeymapKey findPhysicalKey(guint symbol)
{
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), symbol, &keys, &count);
    const GlibPointer<GdkKeymapKey, g_free> owned(keys);
    // Copies the first match before `owned` frees the list. A symbol that no key produces gets a
    // zeroed key.
    return count > 0 ? keys[0] : GdkKeymapKey{};
}

/// The browser makes a step of the wheel longer in a larger view.
double toWheelSteps(int pixels, int viewSize)
{
    // For a view of 800 pixels the power is about 86.2, so a step is 86 pixels and 172 pixels make
    // 2 steps. `viewSize` must be at least 1, or the divisor becomes zero.
    constexpr double kStepExponent = 2.0 / 3.0;
    return pixels / std::floor(std::pow(viewSize, kStepExponent));
}

guint maskIf(bool condition, GdkModifierType mask)
{
    return condition ? static_cast<guint>(mask) : 0;
}

guint32 nowInMilliseconds()
{
    return static_cast<guint32>(g_get_monotonic_time() / G_TIME_SPAN_MILLISECOND);
}

} // namespace

InputInjector::Event InputInjector::makeEvent(GdkEventType type) const
{
    Event event(gdk_event_new(type));
    // The event owns a reference to its window, which `gdk_event_free` gives back, so a further
    // one is taken here and handed over.
    event->any.window = retain(gtk_widget_get_window(m_widget)).release();
    event->any.send_event = TRUE;
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(m_widget));
    const bool fromKeyboard = type == GDK_KEY_PRESS || type == GDK_KEY_RELEASE || type == GDK_FOCUS_CHANGE;
    GdkDevice* device = fromKeyboard ? gdk_seat_get_keyboard(seat) : gdk_seat_get_pointer(seat);
    gdk_event_set_device(event.get(), device);
    gdk_event_set_source_device(event.get(), device);
    return event;
}

template <class PointerEvent>
void InputInjector::place(PointerEvent& event) const
{
    event.time = nowInMilliseconds();
    // The widget's own coordinates also stand in for those on the screen.
    event.x = event.x_root = m_x;
    event.y = event.y_root = m_y;
    event.state = m_buttons | m_modifiers;
}

void InputInjector::focus()
{
    gtk_widget_grab_focus(m_widget);
    // Grabbing makes the widget its window's focus widget; the event also tells it that it has the
    // keyboard, even where that window is not active.
    const Event event = makeEvent(GDK_FOCUS_CHANGE);
    event->focus_change.in = TRUE;
    gtk_widget_send_focus_change(m_widget, event.get());
}

void InputInjector::moveMouse(int x, int y)
{
    m_x = x;
    m_y = y;
    const Event event = makeEvent(GDK_MOTION_NOTIFY);
    place(event->motion);
    gtk_widget_event(m_widget, event.get());
}

void InputInjector::setButton(MouseButton button, bool down)
{
    const auto index = static_cast<guint>(button);
    const Event event = makeEvent(down ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE);
    // Must come before `m_buttons` changes, since GDK reports the state just before the event: the
    // first press of a button lacks its own mask, and the release has it.
    place(event->button);
    // The enumerators must count from 0 in GDK's order: index 1 gives button 2 and
    // `GDK_BUTTON2_MASK`.
    event->button.button = GDK_BUTTON_PRIMARY + index;
    const guint mask = guint{GDK_BUTTON1_MASK} << index;
    m_buttons = down ? m_buttons | mask : m_buttons & ~mask;
    gtk_widget_event(m_widget, event.get());
}

void InputInjector::turnWheel(int vertical, int horizontal)
{
    const Event event = makeEvent(GDK_SCROLL);
    place(event->scroll);
    event->scroll.direction = GDK_SCROLL_SMOOTH;
    // GDK counts right and down as positive, so positive arguments scroll left and up.
    event->scroll.delta_x = -toWheelSteps(horizontal, gtk_widget_get_allocated_width(m_widget));
    event->scroll.delta_y = -toWheelSteps(vertical, gtk_widget_get_allocated_height(m_widget));
    gtk_widget_event(m_widget, event.get());
}

void InputInjector::sendKey(const WebKeyboardEvent& key)
{
    // Characters leave before the code below, so they change neither `m_modifiers` nor
    // `m_lastKeyDown`.
    if (key.type == WebKeyboardEvent::Type::Char)
        return sendCharacter(key.character);

    const bool down = key.type == WebKeyboardEvent::Type::KeyDown;
    guint symbol = symbolOf(key.virtualKeyCode);
    m_lastKeyDown = down ? symbol : 0;
    // A modifier key's own event may tell the state before or after it.
    const auto isHeld = [&](guint modifierKey, bool reported) { return symbol == modifierKey ? down : reported; };
    // Built anew with each key. Pressing Shift sets its mask whatever `key.shift` says, and
    // releasing it clears the mask.
    m_modifiers = maskIf(isHeld(GDK_KEY_Shift_L, key.shift), GDK_SHIFT_MASK) |
                  maskIf(isHeld(GDK_KEY_Control_L, key.control), GDK_CONTROL_MASK) |
                  maskIf(isHeld(GDK_KEY_Alt_L, key.alt), GDK_MOD1_MASK);
    // Only after the comparisons above, which need the unshifted symbol. Symbols without an upper
    // case stay as they are.
    if (key.shift)
        symbol = gdk_keyval_to_upper(symbol);
    sendKeySymbol(down ? GDK_KEY_PRESS : GDK_KEY_RELEASE, symbol, findPhysicalKey(symbol), m_modifiers);
}

// After the main Enter key, '\r' fails both tests, the second because it is a control character,
// so Enter acts once. Surrogates and values beyond Unicode are dropped too. The modifiers are 0,
// so that a character is not taken for a shortcut.
void InputInjector::sendCharacter(char32_t character)
{
    // Editing keys have acted when they went down. The keypad's Enter has no code and is known by its character only.
    if (character == '\r' && m_lastKeyDown != GDK_KEY_Return)
        sendKeySymbol(GDK_KEY_PRESS, GDK_KEY_Return, kCharacterKey, 0);
    else if (g_unichar_validate(character) && !g_unichar_iscntrl(character))
        sendKeySymbol(GDK_KEY_PRESS, gdk_unicode_to_keyval(character), kCharacterKey, 0);
}

void InputInjector::sendKeySymbol(GdkEventType type, guint symbol, GdkKeymapKey physicalKey, guint modifiers)
{
    const Event event = makeEvent(type);
    event->key.time = nowInMilliseconds();
    event->key.keyval = symbol;
    event->key.state = modifiers;
    // GDK's fields are narrower than those of the keymap entry, hence the casts.
    event->key.hardware_keycode = static_cast<guint16>(physicalKey.keycode);
    event->key.group = static_cast<guint8>(physicalKey.group);
    gtk_widget_event(m_widget, event.get());
}

} // namespace kro::browser::detail
