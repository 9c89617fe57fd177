#pragma once

#include "engine/browser/WebInput.h"
#include "engine/browser/detail/GlibPointer.h"

#include <gtk/gtk.h>

namespace kro::browser::detail {

/// Makes up the toolkit events of a mouse and a keyboard for one widget.
class InputInjector {
public:
    explicit InputInjector(GtkWidget* widget) : m_widget(widget) {}

    void focus();
    void moveMouse(int x, int y);
    void setButton(MouseButton button, bool down);
    void turnWheel(int vertical, int horizontal);
    void sendKey(const WebKeyboardEvent& key);

private:
    using Event = GlibPointer<GdkEvent, gdk_event_free>;

    Event makeEvent(GdkEventType type) const;
    template <class PointerEvent>
    void place(PointerEvent& event) const;
    void sendCharacter(char32_t character);
    void sendKeySymbol(GdkEventType type, guint symbol, GdkKeymapKey physicalKey, guint modifiers);

    GtkWidget* m_widget;
    int m_x = 0;
    int m_y = 0;
    guint m_buttons = 0;
    guint m_modifiers = 0; ///< As of the last key; pointer events carry them too.
    guint m_lastKeyDown = 0;
};

} // namespace kro::browser::detail
