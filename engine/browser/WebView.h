#pragma once

#include "engine/browser/JSValue.h"
#include "engine/browser/Listeners.h"
#include "engine/browser/WebInput.h"

#include <memory>
#include <string>

namespace kro::browser {

namespace detail {
class Page;
}

class BitmapSurface;
class WebSession;

/// An offscreen view that shows one page at a time. Made by `WebCore::createWebView`.
class WebView {
public:
    explicit WebView(std::shared_ptr<detail::Page> page);
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    [[nodiscard]] WebSession& getSession();

    /// @name Not owned; null for none.
    /// @{
    void setLoadListener(LoadListener* listener);
    void setViewListener(ViewListener* listener);
    void setJSMethodHandler(JSMethodHandler* handler);
    /// @}

    /// Cuts the present page off at once: its objects are gone, and its calls are no longer delivered.
    void loadUrl(const std::string& url);
    /// True from `loadUrl` until the load has finished or failed. A page can keep that from ever happening.
    [[nodiscard]] bool isLoading() const;

    /// An object that the pages loaded from now on find under `name` before their first script runs. Asking for a name
    /// again gives the same object. Undefined on failure; `getLastError` tells why.
    JSValue createGlobalObject(const std::string& name);
    [[nodiscard]] Error getLastError() const { return m_lastError; }

    /// A view starts with an opaque white background.
    void setTransparent(bool transparent);
    void resize(int width, int height);
    /// Null until the first paint, and of the old size until the first paint after `resize`. Copies pixels only when
    /// the page has been painted since the last call. The pointer is valid as long as the view.
    [[nodiscard]] BitmapSurface* getSurface();

    /// Gives the page the keyboard focus.
    void focus();
    /// As of the last `WebCore::update`.
    [[nodiscard]] FocusedElementType getFocusedElementType() const;

    void injectMouseMove(int x, int y);
    /// Buttons and the wheel act where the last move went.
    void injectMouseDown(MouseButton button);
    void injectMouseUp(MouseButton button);
    /// In pixels; positive amounts scroll up and to the left.
    void injectMouseWheel(int vertical, int horizontal);
    void injectKeyboardEvent(const WebKeyboardEvent& event);

private:
    std::shared_ptr<detail::Page> m_page; ///< Shared with the calls under way, which may outlive the view.
    Error m_lastError = Error::None;
};

} // namespace kro::browser
