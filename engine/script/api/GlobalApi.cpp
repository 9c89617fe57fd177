/*
 * Gives scripts the engine's general functions: loading and inheriting scripts, logging, access to
 * the UI and cursor, arithmetic, file listing and class queries. registerGlobalAPI runs the groups
 * in turn, and each binds its functions to the root table or to a table it has just published.
 * Functions that need the script manager look it up when they are called, and reach the UI or the
 * instance registry through it. A missing UI is therefore noticed per call: logTable ignores it,
 * connect and disconnect log it, and whatever goes through ui() raises a script error.
 */
#include "engine/script/api/GlobalApi.h"

#include "engine/io/FileManager.h"
#include "engine/script/IScriptUi.h"
#include "engine/script/ScriptManager.h"
#include "engine/script/binding/Binding.h"
#include "engine/tools/Log.h"
#include "engine/tools/Math.h"
#include "engine/tools/Random.h"

#include <cmath>

namespace kro::script {

namespace {

ScriptManager& manager()
{
    return ScriptManager::instance();
}

// The level is a template argument, so each instantiation is a plain function that can be bound. A
// lambda that captured the level could not be.
template <tools::LogLevel Level>
void logText(std::string_view text)
{
    tools::log(Level, "SQ", text);
}

void logTable(const Object& value)
{
    if (IScriptUi* ui = manager().getUi())
        ui->logTable(value);
}

void registerRootFunctions()
{
    bind(rootTable())
        .function("include", [](std::string_view name) { manager().loadScript(name); })
        .function("inherit",
                  [](const std::string& name, const Object& table) { return manager().inheritScript(name, table); })
        .function("new", [](const std::string& name) { return manager().newInstance(name); })
        .function("execute", [](std::string_view source) { manager().executeString(source); })
        .function("isKindOf", isKindOf)
        .function("logTable", logTable)
        .function("logDebug", logText<tools::LogLevel::Debug>)
        .function("logInfo", logText<tools::LogLevel::Info>)
        .function("logWarning", logText<tools::LogLevel::Warning>)
        .function("logError", logText<tools::LogLevel::Error>)
        .function("toHash", [](const Object& value) { return manager().getHashes().hashObject(value); });
}

// The registry method is a template argument, so adding and removing share these checks. The
// listener is tested first: with both names empty, just the missing UI name is logged, and the
// registry is not touched.
template <void (InstanceRegistry::*Change)(const std::string&, const std::string&)>
void changeReloadListener(const std::string& listener, const std::string& instanceName)
{
    if (listener.empty())
        tools::logError(kLogTag, "Failed to register message listener. Reason: No UI name was given.");
    else if (instanceName.empty())
        tools::logError(kLogTag, "Failed to register message listener. Reason: No Instance name was given.");
    else
        (manager().getInstances().*Change)(listener, instanceName);
}

// Logs and returns null when there is no UI, so callers must test the result; ui() raises an error
// instead.
IScriptUi* findUiFor(std::string_view function)
{
    if (!manager().getUi())
        tools::logCritical(kLogTag, "Failed to direct \"", function, "\" to UI. Reason: UI is not initialized.");
    return manager().getUi();
}

// The host name is checked before the UI is looked up. An empty name or a missing UI leaves a log
// entry and yields an empty Object, so the calling script goes on.
Object connectToUi(const std::string& hostName, const Object& value)
{
    if (hostName.empty()) {
        tools::logError(kLogTag, "Failed to connect to UI host. Reason: No host name.");
        return {};
    }
    IScriptUi* ui = findUiFor("connect");
    return ui ? ui->connect(hostName, value) : Object();
}

void disconnectFromUi(const Object& connection)
{
    if (IScriptUi* ui = findUiFor("disconnect"))
        ui->disconnect(connection);
}

IScriptUi& ui()
{
    // throwError leaves the function, so the dereference is reached only with a UI present. In a
    // bound function the exception becomes a script error.
    if (!manager().getUi())
        throwError("UI is not initialized.");
    return *manager().getUi();
}

void setCursor(const std::string& brushName)
{
    // An empty name never gets as far as ui(), so it raises no error even without a UI.
    if (!brushName.empty())
        ui().setCursor(brushName);
}

bool setCursorPosition(int x, int y)
{
    ui().setCursorPosition({x, y});
    // Must follow the move; asked before it, this would tell about the old position.
    return ui().isMouseOver();
}

Table makePair(std::string_view firstKey, std::string_view secondKey, vec2i values)
{
    return Table::create().set(firstKey, values.x).set(secondKey, values.y);
}

void registerUi()
{
    bind(publishTable("UI"))
        .function("addReloadListener", changeReloadListener<&InstanceRegistry::addReloadListener>)
        .function("removeReloadListener", changeReloadListener<&InstanceRegistry::removeReloadListener>)
        .function("connect", connectToUi)
        .function("disconnect", disconnectFromUi)
        .function("isMouseOver", [] { return ui().isMouseOver(); })
        .function("setCursor", setCursor)
        .function("isCursorHardware", [] { return ui().isCursorHardware(); })
        .function("setCursorHardware", [](bool isHardware) { ui().setCursorHardware(isHardware); })
        .function("setCursorPosition", setCursorPosition)
        .function("getCursorPosition", [] { return makePair("X", "Y", ui().getCursorPosition()); })
        .function("getCursorSize", [] { return makePair("W", "H", ui().getCursorSize()); })
        .function("getCursorOffsets", [] { return makePair("X", "Y", ui().getCursorOffsets()); });
}

std::int64_t randomBetween(std::int32_t min, std::int32_t max)
{
    // Equal or reversed bounds give min without drawing a number: (5, 5) gives 5 and (7, 3) gives
    // 7. So randomInteger is called with min below max.
    return max <= min ? min : tools::randomInteger(min, max);
}

// "rand" takes either no arguments or two bounds. "round" yields an integer and takes halves away
// from zero, 2.5 to 3 and -2.5 to -3, while "floor" and "ceil" yield floats. "abs" goes through
// double because the magnitude of -2147483648 does not fit into an int. "minf" and "maxf" return
// their second argument if either one is NaN, since the comparison is then false.
void registerMath()
{
    bind(publishTable("Math"))
        .overloads(
            "rand", [] { return tools::random(); }, randomBetween)
        .function("minf", [](float a, float b) { return a < b ? a : b; })
        .function("min", [](int a, int b) { return std::min(a, b); })
        .function("maxf", [](float a, float b) { return a > b ? a : b; })
        .function("max", [](int a, int b) { return std::max(a, b); })
        .function("abs", [](int x) { return tools::toInt32(std::abs(static_cast<double>(x))); })
        .function("absf", [](float x) { return std::abs(x); })
        .function("round", [](float x) { return tools::toInt32(std::round(x)); })
        .function("floor", [](float x) { return std::floor(x); })
        .function("ceil", [](float x) { return std::ceil(x); })
        .function("pow", [](float base, float exponent) { return std::pow(double{base}, double{exponent}); });
}

/// Without extensions, so that a source and its compiled twin give one entry.
std::optional<std::vector<std::string>> enumerateFiles(std::string_view folder)
{
    // Compares with the last kept path alone, so twins merge when they are listed one after the
    // other: after "ai/a.x", "ai/a.y" is dropped, as both strip to "ai/a". The test for an empty
    // list must come first, because back() needs an element.
    const auto isNewFile = [](const std::vector<std::string>& kept, const std::string& path, bool isFolder) {
        return !isFolder && (kept.empty() ||
                             !tools::equalsIgnoreCase(tools::stripExtension(kept.back()), tools::stripExtension(path)));
    };
    std::vector<std::string> paths;
    io::FileManager::instance().listFilesRecursive(folder, isNewFile, paths);
    if (paths.empty())
        return std::nullopt;
    // Extensions go after the listing is complete, since the filter strips both paths itself.
    for (std::string& path : paths)
        path = tools::stripExtension(path);
    return paths;
}

void registerClass()
{
    bind(publishTable("Class"))
        .function("list", [] { manager().getInstances().listClasses(); })
        .function("listInstances", [](const std::string& name) { manager().getInstances().listInstances(name); })
        .function("getInstance", [](const std::string& name) { return manager().getInstances().getInstance(name); })
        .function("listDependencies", [] { manager().listDependencies(); });
}

} // namespace

// Calling this again puts new tables in place of "UI", "Math", "IO" and "Class", which drops
// entries added to the old ones.
void registerGlobalAPI()
{
    registerRootFunctions();
    registerUi();
    registerMath();
    bind(publishTable("IO")).function("enumerateFiles", enumerateFiles);
    registerClass();
}

} // namespace kro::script
