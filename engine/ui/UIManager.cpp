/*
 * Builds the browser, the page's view and everything that serves them, and draws the result over
 * the game. The constructor makes the browser side first, then the render contexts, and last adds
 * the console to the log, once it exists. Each frame, update sends waiting log lines to the page,
 * refreshes the view's texture and draws it. The destructor undoes the registrations while the
 * members still live.
 */
#include "engine/ui/UIManager.h"

#include "engine/browser/WebSession.h"
#include "engine/browser/WebView.h"
#include "engine/log/LogManager.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/Context.h"
#include "engine/render/RenderManager.h"
#include "engine/tools/CriticalError.h"
#include "engine/ui/ScriptLink.h"
#include "engine/ui/UIConsoleLog.h"
#include "engine/ui/UICursor.h"
#include "engine/ui/UIDataSource.h"
#include "engine/ui/UIView.h"
#include "engine/ui/UIViewRenderer.h"

#include <new>
#include <thread>

namespace kro::ui {
namespace {

constexpr std::size_t kReadBufferBytes = std::size_t{1} << 20;
constexpr float kSpriteDepthScale = 1000;
// Bounds how long shutdown can hang on a page that does not finish loading.
constexpr std::chrono::seconds kLoadWaitLimit{2};
constexpr std::chrono::milliseconds kLoadPollInterval{1};

vec2i getWindowSize()
{
    const VideoMode& mode = IPlatform::instance().getVideoMode();
    return {mode.width, mode.height};
}

} // namespace

/// Pages may go anywhere; the browser keeps the game's objects from those that are not its own.
class UIResourcePolicies final : public browser::ResourceInterceptor {
public:
    bool onFilterNavigation(const std::string&) override { return false; }
};

UIManager::UIManager(const browser::WebConfig& config) : m_readBuffer(kReadBufferBytes)
{
    try {
        createBrowser(config);
    } catch (const std::bad_alloc&) {
        raiseCriticalError("Failed to create ui manager. Error: Out of memory.");
    }
    createContexts();
    if (log::LogManager* log = log::LogManager::find())
        log->addDevice(m_consoleLog.get());
}

UIManager::~UIManager()
{
    render::RenderManager::instance().removeContext(m_viewContext->getKey());
    render::RenderManager::instance().removeContext(m_spriteContext->getKey());
    // Needs the web core and the view, so it runs here, before the members are destroyed.
    finishLoading();
    if (log::LogManager* log = log::LogManager::find())
        log->removeDevice(m_consoleLog.get());
}

void UIManager::createBrowser(const browser::WebConfig& config)
{
    // The order follows the members in the header. The web core, the session and the view are
    // handed plain pointers or references to the policies, the data source and the console, so
    // those must be made first and destroyed last.
    m_policies = std::make_unique<UIResourcePolicies>();
    m_webCore = std::make_unique<browser::WebCore>(config);
    m_webCore->setResourceInterceptor(m_policies.get());

    m_dataSource = std::make_unique<UIDataSource>(m_readBuffer);
    m_session = m_webCore->createWebSession({.smoothScrolling = true, .universalAccessFromFileUrls = true});
    m_session->addDataSource("data", *m_dataSource);

    const vec2i size = getWindowSize();
    m_consoleLog = std::make_unique<UIConsoleLog>();
    m_view = std::make_unique<UIView>(m_webCore->createWebView(size.x, size.y, *m_session), size);
    m_view->addListener(m_consoleLog.get());
    m_scriptLink = std::make_unique<ScriptLink>(*m_view, *m_consoleLog);
}

void UIManager::createContexts()
{
    render::RenderManager& renderer = render::RenderManager::instance();

    m_viewContext = tools::makeIntrusive<render::Context>("UI");
    m_viewContext->passes[0].program = renderer.getProgram("shaders/ui.vs", "shaders/ui.fs");
    // The browser's pixels are premultiplied; plain alpha blending would darken whatever is half transparent.
    m_viewContext->blendMode = render::BlendMode::Premultiplied;
    renderer.addContext(m_viewContext);

    m_spriteContext =
        render::Context::createBlended("UISprite", "shaders/sprite.vs", "shaders/sprite.fs", kSpriteDepthScale);
    renderer.addContext(m_spriteContext);
}

void UIManager::finishLoading()
{
    // A steady clock, so a change of the system time can neither stretch nor cut the wait.
    const auto deadline = std::chrono::steady_clock::now() + kLoadWaitLimit;
    while (m_view->getWebView().isLoading() && std::chrono::steady_clock::now() < deadline) {
        // Loading advances only while the web core is updated, and no frame does that any more
        // during shutdown.
        m_webCore->update();
        std::this_thread::sleep_for(kLoadPollInterval);
    }
}

void UIManager::update()
{
    // Comes before the test for visibility, so a hidden page still receives its log and the list
    // does not grow while the view is off.
    m_consoleLog->flush();
    if (!m_view->isShown())
        return;
    m_view->getRenderer().update(m_view->getWebView());
    m_view->getRenderer().draw(*m_viewContext);
    // Drawn after the page, so that the cursor lies on top of it.
    m_view->getCursor().draw(*m_spriteContext);
}

void UIManager::onResize()
{
    const vec2i size = getWindowSize();
    // The page and the texture that receives its pixels must change to the same size together.
    m_view->getWebView().resize(size.x, size.y);
    m_view->getRenderer().createTexture(size);
}

} // namespace kro::ui
