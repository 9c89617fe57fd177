/*
 * Forwards a view's calls to its page, or to the page's bridge, listeners, window or input. The
 * constructor opens the page with this view and the destructor closes it; in between, the view
 * itself keeps little more than the error of its last `createGlobalObject`.
 */
#include "engine/browser/WebView.h"

#include "engine/browser/detail/Page.h"

namespace kro::browser {

WebView::WebView(std::shared_ptr<detail::Page> page) : m_page(std::move(page))
{
    m_page->open(*this);
}

WebView::~WebView()
{
    // Closed explicitly, because the page may outlive the view for a moment: `WebCore` holds a
    // shared pointer to it while it delivers, and a callback may destroy the view just then.
    m_page->close();
}

JSValue WebView::createGlobalObject(const std::string& name)
{
    // An empty name gives undefined and `BadParameters` without asking the bridge; any other name
    // clears the earlier error.
    m_lastError = name.empty() ? Error::BadParameters : Error::None;
    return name.empty() ? JSValue() : m_page->getBridge().getGlobalObject(name);
}

WebSession& WebView::getSession()
{
    return m_page->getSession();
}

void WebView::setLoadListener(LoadListener* listener)
{
    m_page->getListeners().load = listener;
}

void WebView::setViewListener(ViewListener* listener)
{
    m_page->getListeners().view = listener;
}

void WebView::setJSMethodHandler(JSMethodHandler* handler)
{
    m_page->getListeners().methods = handler;
}

void WebView::loadUrl(const std::string& url)
{
    m_page->loadUrl(url);
}

bool WebView::isLoading() const
{
    return m_page->isLoading();
}

void WebView::setTransparent(bool transparent)
{
    m_page->setTransparent(transparent);
}

void WebView::resize(int width, int height)
{
    m_page->getWindow().resize(width, height);
}

BitmapSurface* WebView::getSurface()
{
    return m_page->getWindow().getSurface();
}

void WebView::focus()
{
    m_page->getInput().focus();
}

FocusedElementType WebView::getFocusedElementType() const
{
    return m_page->getFocusedElementType();
}

void WebView::injectMouseMove(int x, int y)
{
    m_page->getInput().moveMouse(x, y);
}

void WebView::injectMouseDown(MouseButton button)
{
    m_page->getInput().setButton(button, true);
}

void WebView::injectMouseUp(MouseButton button)
{
    m_page->getInput().setButton(button, false);
}

void WebView::injectMouseWheel(int vertical, int horizontal)
{
    m_page->getInput().turnWheel(vertical, horizontal);
}

void WebView::injectKeyboardEvent(const WebKeyboardEvent& event)
{
    m_page->getInput().sendKey(event);
}

} // namespace kro::browser
