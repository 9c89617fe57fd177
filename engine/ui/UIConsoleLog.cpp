/*
 * Buffers log lines from any thread and passes them to the page's console object on the main
 * thread. A line enters through writeEntry, waits in a list under the mutex, and leaves in flush,
 * which UIManager calls once per update. Script output takes the direct way through send, which
 * flushes first so that the page sees both kinds in order.
 */
#include "engine/ui/UIConsoleLog.h"

#include "engine/ui/UIScriptObject.h"

namespace kro::ui {
namespace {

const char* getLevelName(log::LogLevel level)
{
    switch (level) {
    case log::LogLevel::Critical:
        return "Critical";
    case log::LogLevel::Error:
        return "Error";
    case log::LogLevel::Warning:
        return "Warning";
    case log::LogLevel::Info:
        return "Info";
    case log::LogLevel::Debug:
        return "Debug";
    default:
        return "None";
    }
}

} // namespace

void UIConsoleLog::setConsoleObject(UIScriptObject* console)
{
    m_console = console;
    // Kept beside the weak reference so that writeEntry, which runs on any thread, can test for a
    // console without touching the reference.
    m_isAttached = console != nullptr;
}

UIScriptObject* UIConsoleLog::getConsoleObject() const
{
    UIScriptObject* console = m_console.get();
    // The reference turns null once the object is retired; the error test also rules out an object
    // whose last call failed.
    return console && console->getObject().getLastError() == browser::Error::None ? console : nullptr;
}

void UIConsoleLog::print(std::string_view text)
{
    logValue(toJSValue(text));
}

void UIConsoleLog::logValue(browser::JSValue value)
{
    send("log", {std::move(value), "None", "SQ"});
}

void UIConsoleLog::logObject(std::string_view title, browser::JSValue value)
{
    send("logObject", {toJSValue(title), std::move(value)});
}

void UIConsoleLog::logCallstack(browser::JSObject report)
{
    send("logCallstack", {std::move(report)});
}

void UIConsoleLog::writeEntry(log::LogLevel level, std::string_view tag, std::string_view text)
{
    if (!m_isAttached || (level == log::LogLevel::Critical && tools::equalsIgnoreCase(tag, "Exception")))
        return;
    const tools::Lock lock(m_mutex);
    m_lines.push_back({level, std::string(tag), std::string(text)});
}

void UIConsoleLog::flush()
{
    std::vector<Line> lines;
    {
        const tools::Lock lock(m_mutex);
        // Swapping keeps the lock short and leaves it free during the calls into the page, so a
        // line logged meanwhile can still be queued.
        lines.swap(m_lines);
    }
    for (const Line& line : lines) {
        // Looked up anew for each line; without a console the lines taken from the list are
        // dropped.
        if (const UIScriptObject* console = getConsoleObject())
            console->getObject().invokeAsync("log",
                                             {toJSValue(line.text), getLevelName(line.level), toJSValue(line.tag)});
    }
}

void UIConsoleLog::send(std::string_view method, const browser::JSArray& arguments)
{
    // The lines that were logged before come first.
    flush();
    if (const UIScriptObject* console = getConsoleObject())
        console->getObject().invokeAsync(method, arguments);
}

} // namespace kro::ui
