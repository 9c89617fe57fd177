#pragma once

#include "engine/browser/JSValue.h"
#include "engine/log/ILogDevice.h"
#include "engine/tools/Mutex.h"
#include "engine/tools/WeakRef.h"
#include "engine/ui/IUIViewListener.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace kro::ui {

/// Shows the log, and what scripts print, in a console object of the page. Without one, everything here does nothing.
/// Log lines may come from any thread; all else belongs to the main thread.
class UIConsoleLog final : public log::ILogDevice, public IUIViewListener {
public:
    /// Null for none. The next page load takes it away.
    void setConsoleObject(UIScriptObject* console);
    /// Null when there is none, or when it cannot be called.
    [[nodiscard]] UIScriptObject* getConsoleObject() const;

    void print(std::string_view text);
    void logValue(browser::JSValue value);
    void logObject(std::string_view title, browser::JSValue value);
    void logCallstack(browser::JSObject report);

    /// Hands the page the log lines that have come since the last call.
    void flush();

    void onBeforeLoad(UIView&) override { setConsoleObject(nullptr); }

private:
    struct Line {
        log::LogLevel level;
        std::string tag;
        std::string text;
    };

    void writeEntry(log::LogLevel level, std::string_view tag, std::string_view text) override;
    void send(std::string_view method, const browser::JSArray& arguments);

    tools::WeakRef<UIScriptObject> m_console;
    std::atomic<bool> m_isAttached = false;

    tools::Mutex m_mutex;
    std::vector<Line> m_lines;
};

} // namespace kro::ui
