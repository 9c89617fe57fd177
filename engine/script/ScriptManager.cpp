/*
 * Keeps the table of scripts by name, loads them on demand and receives the machine's print and
 * error callbacks. A request strips the extension, looks in the table and, on a miss, finds the
 * file, registers the script and runs it. While a script's top-level code runs, its name is on the
 * include stack, which is how inheriting learns who depends on whom. Script errors end in the log,
 * and callers see a null result or a script that is not loaded.
 */
#include "engine/script/ScriptManager.h"

#include "engine/io/FileManager.h"
#include "engine/script/IScriptUi.h"
#include "engine/script/Script.h"
#include "engine/script/api/GlobalApi.h"
#include "engine/script/binding/Binding.h"
#include "engine/time/TimeManager.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/Log.h"
#include "engine/tools/ScopeExit.h"

namespace kro::script {

namespace {

constexpr std::uint32_t kCollectionIntervalMs = 4000;

// Binding needs a table to publish into, so a temporary one is made and just the function is taken
// out of it.
Object makeReturnThis()
{
    const Table holder = Table::create();
    bind(holder).function("self", [](const This& self) { return self; });
    return holder.get("self");
}

// Tries "ui/menu.nut" before "ui/menu.cnut" for the name "ui/menu". If both exist the script is
// named after its source, and Script::load later decides which of the two is run.
std::optional<std::string> findScriptFile(const std::string& name)
{
    for (const std::string_view extension : {Script::kSourceExtension, Script::kCompiledExtension}) {
        if (std::string path = tools::addDefaultExtension(extension, name); io::FileManager::instance().exists(path))
            return path;
    }
    return std::nullopt;
}

void loadOrLog(Script& script, const std::string& name)
{
    const auto fail = [&name](std::string_view reason) {
        raiseCriticalError(
            tools::concat("Failed to create script bridge while loading file \"", name, "\". Reason: ", reason));
    };
    // Handlers are tried in order, so std::bad_alloc has to stand before its base std::exception.
    // A script's own error is logged and the program goes on; the other two raise a critical
    // error.
    try {
        script.load();
    } catch (const ScriptException& error) {
        tools::logError(kLogTag, error.getMessage());
    } catch (const std::bad_alloc&) {
        fail("Out of memory.");
    } catch (const std::exception&) {
        fail("Unknown error.");
    }
}

bool isSameOrigin(const CallFrame& a, const CallFrame& b)
{
    return a.line == b.line && tools::equalsIgnoreCase(a.function, b.function) &&
           tools::equalsIgnoreCase(a.source, b.source);
}

} // namespace

// Members are initialised in the order of their declaration, so the machine exists when
// makeReturnThis creates its script table.
ScriptManager::ScriptManager() : m_machine(*this), m_returnThis(makeReturnThis())
{
    registerGlobalAPI();
}

ScriptManager::~ScriptManager()
{
    // Only scripts set timers, and their events hold script values.
    if (time::TimeManager* timeManager = time::TimeManager::find())
        timeManager->discardTimers();

    for (const auto& [name, script] : m_scripts) {
        // Scripts with a reference count are still held by bridges, which point to them, so just
        // the uncounted ones are deleted here.
        if (script->getReferenceCount() == 0)
            delete script;
    }
}

void ScriptManager::update()
{
    const std::uint32_t now = time::TimeManager::instance().getRealMilliseconds();
    // After a collection at 10000 ms the next is due past 14000: a call at exactly 14000 still
    // returns, one at 14001 collects.
    if (m_nextCollectionMs >= now)
        return;
    m_nextCollectionMs = now + kCollectionIntervalMs;
    if (const int count = m_machine.collectGarbage(); count > 0)
        tools::logDebug(kLogTag, "VM collected ", count, " object(s) and deleted them.");
}

tools::TIntrusiveSmartPointer<ScriptBridge> ScriptManager::createBridge()
{
    // The nothrow form gives null when memory runs out, which is what makes the check below work;
    // plain new would throw instead.
    auto* bridge = new (std::nothrow) ScriptBridge;
    if (!bridge)
        raiseCriticalError("Failed to create script bridge. Reason: Out of memory.");
    return bridge;
}

Script* ScriptManager::loadScript(std::string_view requestedName)
{
    // "menu", "menu.nut" and "menu.cnut" share one entry, so the file is not run once for each
    // spelling.
    const std::string name = tools::stripExtension(requestedName);
    // The entry found may be a script whose top-level code is still running, as when two scripts
    // include each other. It is returned as it is, with isLoaded still false.
    const auto found = m_scripts.find(name);
    return found == m_scripts.end() ? createScript(name) : found->second;
}

Object ScriptManager::inheritScript(const std::string& className, const Object& table)
{
    const auto fail = [&className](std::string_view reason) {
        tools::logError(kLogTag, "Failed to inherit from \"", className, "\". Reason: ", reason);
        return Object();
    };
    if (!table.isTable())
        return fail("Second parameter is not a table.");
    Script* script = loadScript(className);
    if (!script)
        return fail("Script not found.");

    // The innermost running script is the one that inherits. The stack is empty when the call
    // comes from a callback after loading, and then no dependant is recorded.
    if (!m_includeStack.empty())
        script->addDependant(m_includeStack.back());
    // A copy: cloning can run scripts, which may unload this one.
    const ScriptTable parent = script->getScriptTable();
    // With a parent called "Entity", the table gets the copy under "Entity" and the text "Entity"
    // under "SuperName", the pair that levelsOf follows to find the parent.
    return Table(table).set(parent.name, parent.createInstanceTable()).set(kSuperNameKey, parent.name);
}

Object ScriptManager::newInstance(const std::string& className)
{
    Script* script = loadScript(className);
    if (!script)
        tools::logError(kLogTag, "Failed to create new instance from \"", className, "\". Reason: Script not found.");
    // A script that failed to load was logged when it was tried, so it gives null here without
    // another message.
    return script && script->isLoaded() ? script->createInstance().classTable : Table();
}

void ScriptManager::executeString(std::string_view source)
{
    // Compile errors add a place, as in: Reason: "message" line:3 column:7. Runtime errors pass no
    // place, and the message stands alone.
    const auto fail = [source](const std::string& message, const auto&... place) {
        tools::logError(kLogTag, "Failed to execute string \"", source, "\". Reason: \"", message, '"', place..., '.');
    };
    CompileError error;
    const Object program = m_machine.compile(source, "", error);
    if (program.isNull())
        fail(error.message, " line:", error.line, " column:", error.column);
    else if (!Function(m_machine.getRootTable(), program).tryCall())
        fail(m_machine.getLastError());
}

void ScriptManager::listDependencies() const
{
    for (const auto& [name, script] : m_scripts)
        script->logDependencies();
}

void ScriptManager::printHandler(std::string_view text)
{
    if (m_ui)
        m_ui->print(text);
}

void ScriptManager::errorPrintHandler(std::string_view text)
{
    tools::logError(kLogTag, text);
}

void ScriptManager::runtimeErrorHandler(const RuntimeError& error)
{
    // An error in a callback that runs every frame is reported once.
    const CallFrame origin = error.getOrigin().value_or(CallFrame{});
    // Just the latest error is remembered, so two errors that alternate are reported each time.
    if (isSameOrigin(origin, m_lastErrorOrigin) && tools::equalsIgnoreCase(error.getMessage(), m_lastErrorMessage))
        return;
    m_lastErrorOrigin = origin;
    m_lastErrorMessage = error.getMessage();

    // Gives: Reason: "message" - Line: 12. If the source is known, the name of the script file is
    // put in front.
    std::string text = tools::concat("Reason: \"", error.getMessage(), "\" - Line: ", origin.line, ".");
    if (!origin.source.empty())
        text = tools::concat("Error while executing script file \"", origin.source, "\". ", text);
    if (m_ui)
        m_ui->sendCallstack(text, error.getCallStack());
    tools::logError(kLogTag, text);
}

Script* ScriptManager::createScript(const std::string& name)
{
    const std::optional<std::string> fileName = findScriptFile(name);
    if (!fileName) {
        tools::logError(kLogTag, "Failed to load script file \"", name, ".(nut/cnut)\". Reason: File not found.");
        return nullptr;
    }

    // Registered first, so that scripts which include each other end.
    Script* script = m_scripts[name] = new Script(*fileName);
    m_includeStack.push_back(name);
    // Pops on every way out, exceptions included, so that the top of the stack names the outer
    // script again.
    const tools::ScopeExit leave([this] { m_includeStack.pop_back(); });
    loadOrLog(*script, name);
    return script;
}

void ScriptManager::unloadScript(const Script& script)
{
    // Searched by address, since the script knows its file name but not its key. Once the entry is
    // gone, the next request for the name makes a new Script and runs the file again.
    std::erase_if(m_scripts, [&script](const auto& entry) { return entry.second == &script; });
}

} // namespace kro::script
