#pragma once

// The engine's input events in the browser's terms.

#include "engine/browser/WebInput.h"
#include "engine/input/Pointer.h"

namespace kro::browser {
class WebView;
}

namespace kro::ui {

/// The extra buttons click as the left one.
void injectPointerEvent(browser::WebView& webView, const input::Pointer::Event& event);
[[nodiscard]] browser::WebKeyboardEvent toKeyboardEvent(const input::Key::Event& event);

} // namespace kro::ui
