#pragma once

#include "engine/browser/JSValue.h"

#include <string>

/// What a view tells its owner. A callback may do anything: load another page, call the page, destroy the view.
namespace kro::browser {

class WebView;

enum class FocusedElementType { None, Link, Input, TextInput, EditableContent, Other };

class LoadListener {
public:
    virtual ~LoadListener() = default;

    virtual void onBeginLoadingFrame(WebView&, bool /*isMainFrame*/) {}
    /// Comes in place of `onFinishLoadingFrame`, and only for the main frame.
    virtual void onFailLoadingFrame(WebView&, const std::string& /*description*/) {}
    virtual void onFinishLoadingFrame(WebView&, bool /*isMainFrame*/) {}
    /// The main frame's document has been parsed.
    virtual void onDocumentReady(WebView&) {}
};

/// Pages cannot open views, dialogs or menus, and their titles, tooltips and cursors have no effect.
class ViewListener {
public:
    virtual ~ViewListener() = default;

    virtual void onChangeFocus(WebView&, FocusedElementType) {}
    /// Console output, and uncaught errors in the form "Uncaught TypeError: ..." (an unknown name gives "Uncaught
    /// ReferenceError: NAME is not defined"). Line and source are 0 and empty where they are unknown.
    virtual void onConsoleMessage(WebView&, const std::string& /*message*/, int /*line*/, const std::string& /*source*/)
    {
    }
};

/// Receives a page's calls of custom methods (`JSObject::setCustomMethod`), in the order in which they were made.
class JSMethodHandler {
public:
    virtual ~JSMethodHandler() = default;

    virtual void onMethodCall(WebView&, RemoteId object, const std::string& method, const JSArray& arguments) = 0;
    virtual JSValue onMethodCallWithResult(WebView&, RemoteId object, const std::string& method,
                                           const JSArray& arguments) = 0;
};

class ResourceInterceptor {
public:
    virtual ~ResourceInterceptor() = default;

    /// True blocks the navigation of a frame to `url`.
    virtual bool onFilterNavigation(const std::string& url) = 0;
};

} // namespace kro::browser
