#pragma once

#include <string>

namespace kro::ui {

class UIScriptObject;
class UIView;

/// A listener may add and remove listeners, call the page and load another one.
class IUIViewListener {
public:
    virtual ~IUIViewListener() = default;

    /// Every page object is about to go, because a URL is loaded or the view is destroyed.
    virtual void onBeforeLoad(UIView&) {}
    /// "System", "UI" and "SQ" exist for the coming page.
    virtual void onBuiltinsRegistered(UIView&) {}

    // For the main frame and for every frame inside it.
    virtual void onBeginLoadingFrame(UIView&) {}
    virtual void onFinishLoadingFrame(UIView&) {}
    virtual void onFailLoadingFrame(UIView&, const std::string& /*description*/) {}
    virtual void onDocumentReady(UIView&) {}

    virtual void onRegisterScreensBegin(UIView&) {}
    /// The screen and its components last until this returns, whatever happens meanwhile; keep them as
    /// `tools::WeakRef`s. Null when there was no memory for the screen.
    virtual void onScreenRegistered(UIView&, UIScriptObject* /*screen*/) {}
    /// Left out when a listener has loaded another page since the beginning.
    virtual void onRegisterScreensEnd(UIView&) {}
};

} // namespace kro::ui
