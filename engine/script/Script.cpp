/*
 * Turns a script file into a class table and makes instances from it. Loading picks the source or
 * compiled form, runs it in a fresh environment, finds the class there and merges it into living
 * instances; a source that ran is then stored compiled. The class has to be set before the
 * instances are refreshed, because the refresh reads its name and table. Failures to read,
 * compile, run or write leave as ScriptLoadException, whose text is put together in one helper.
 */
#include "engine/script/Script.h"

#include "engine/io/FileManager.h"
#include "engine/io/Path.h"
#include "engine/script/ScriptException.h"
#include "engine/script/ScriptManager.h"
#include "engine/script/TableTools.h"
#include "engine/script/compiled/ClosureStream.h"
#include "engine/tools/Log.h"
#include "engine/tools/ScopeExit.h"

#include <limits>

namespace kro::script {

namespace {

constexpr std::string_view kShippingFolder = "data/";

// The pieces are joined into one sentence: action "load script", path "a.nut" and reason "File not
// found" give: Failed to load script file "a.nut". Reason: File not found.
template <class... Pieces>
[[noreturn]] void failTo(std::string_view action, std::string_view path, const Pieces&... reason)
{
    throw ScriptLoadException(tools::concat("Failed to ", action, " file \"", path, "\". Reason: ", reason..., "."));
}

/// Keeps a script alive while it runs scripts, which may drop its last bridge. It then stays loaded, like one that
/// never had a bridge.
auto keepLoaded(const Script& script)
{
    script.addReference();
    return tools::ScopeExit([&script] { script.dropReference(); });
}

// The compiled file wins a tie: with both at time 200 it is chosen, with the source at 201 the
// source is. A time that cannot be read counts as the newest possible. When neither file exists
// the source name is returned, and reading it then reports the missing file.
const std::string& chooseFile(const std::string& sourceName, const std::string& compiledName)
{
    const io::FileManager& files = io::FileManager::instance();
    if (!files.exists(compiledName))
        return sourceName;
    const auto timeOf = [&files](const std::string& path) {
        return files.getModificationTime(path).value_or(std::numeric_limits<std::int64_t>::max());
    };
    return !files.exists(sourceName) || timeOf(compiledName) >= timeOf(sourceName) ? compiledName : sourceName;
}

std::string readFile(const std::string& path)
{
    const io::FilePointer file = io::FileManager::instance().openFile(io::OpenMode::Read, path);
    if (!file)
        failTo("load script", path, "File not found");
    return file->readAll();
}

Object loadSource(const std::string& path)
{
    CompileError error;
    Object program = Machine::instance().compile(readFile(path), path, error);
    // A null program is the sign of a compile error; the details are in `error`. failTo does not
    // return, so callers get a program that compiled.
    if (program.isNull())
        failTo("load script", path, '"', error.message, "\" line:", error.line, " column:", error.column);
    return program;
}

Object loadCompiled(const std::string& path)
{
    // Read outside the try block, since a missing file already throws a complete
    // ScriptLoadException, which the handler below would wrap a second time.
    const std::string stored = readFile(path);
    try {
        return loadClosure(stored);
    } catch (const ScriptException& error) {
        failTo("load compiled script", path, '"', error.getMessage(), '"');
    }
}

void saveCompiled(const Object& program, const std::string& compiledName)
{
    std::optional<std::string> stored;
    try {
        stored = saveClosure(program);
    } catch (const ScriptException& error) {
        failTo("save compiled script", compiledName, '"', error.getMessage(), '"');
    }
    // A program that cannot be stored is no failure: it has already run from its source, so a
    // warning is enough.
    if (!stored) {
        tools::logWarning(kLogTag, "Script file \"", compiledName,
                          "\" was not written. Reason: An integer literal does not fit 32 bits.");
        return;
    }

    const io::FileManager& files = io::FileManager::instance();
    const std::string path = Script::compiledWritePath(compiledName);
    // The folder comes first, as the file is written into it; if it cannot be made, the write is
    // not tried.
    if (!files.createFolder(io::getDirectory(path)) ||
        !files.writeAtomically(path, [&stored](io::File& file) { file.writeText(*stored); }))
        failTo("write compiled script", compiledName, "File could not be opened");
    tools::logDebug(kLogTag, "Script file \"", compiledName, "\" written successfully.");
}

} // namespace

Script::Script(std::string fileName) : m_fileName(std::move(fileName))
{
}

Script::~Script()
{
    tools::logDebug(kLogTag, "Script file \"", m_fileName, "\" unloaded successfully.");
}

void Script::load()
{
    const auto pin = keepLoaded(*this);
    const std::string compiledName = compiledFileName(m_fileName);
    // For a script known only by its compiled file both names are the same string, so this
    // comparison holds and the compiled branch is taken.
    if (chooseFile(m_fileName, compiledName) == compiledName) {
        run(compiledName, loadCompiled(compiledName));
        return;
    }
    const Object program = loadSource(m_fileName);
    // Running comes before saving, so a program that throws at its top level does not get a
    // compiled file.
    run(m_fileName, program);
    saveCompiled(program, compiledName);
}

ScriptTable Script::createInstance()
{
    if (!m_class.isClass())
        return {Table::create(), "Generic Script File"};

    const auto pin = keepLoaded(*this);
    ScriptManager& manager = ScriptManager::instance();
    ScriptTable instance(m_class.createInstanceTable(), m_class.name);
    const std::string name = manager.getInstances().add(instance.classTable, m_class.name, m_instanceCounter);

    // Both slots hold the same native function bound to different tables: "base" returns the
    // base-most level, "self" the most derived one. A reload leaves them in place, because it
    // removes stale script closures but not native ones.
    instance.instanceTable.set("base", manager.m_returnThis.bindTo(instance.instanceTable))
        .set("self", manager.m_returnThis.bindTo(instance.classTable))
        .set("InstanceName", name);
    // Runs last, so that the script's "create" can already use "base", "self" and "InstanceName".
    instance.classTable.getFunction("create")();
    return instance;
}

void Script::logDependencies() const
{
    for (const std::string& dependant : m_dependants)
        tools::logDebug(kLogTag, "Script file \"", dependant, "\" depends on \"", tools::stripExtension(m_fileName),
                        "\".");
}

// "ui/menu.nut" becomes "ui/menu.cnut". A name that already has the compiled extension in another
// case, such as "ui/menu.CNUT", is returned unchanged, so that load() sees one name and not two.
std::string Script::compiledFileName(const std::string& fileName)
{
    const std::string stem = tools::stripExtension(fileName);
    const std::string compiledName = tools::concat(stem, '.', kCompiledExtension);
    return tools::equalsIgnoreCase(fileName, compiledName) ? fileName : compiledName;
}

// "/ui/menu.cnut" becomes "data/ui/menu.cnut".
std::string Script::compiledWritePath(std::string_view compiledName)
{
    return tools::concat(kShippingFolder, tools::stripLeadingSlash(compiledName));
}

void Script::onLastRelease()
{
    if (ScriptManager* manager = ScriptManager::find())
        manager->unloadScript(*this);
}

void Script::run(const std::string& path, const Object& program)
{
    const Table environment = Table::create();
    // Throws before m_class and m_isLoaded are touched, so a script whose top-level code fails
    // still counts as not loaded.
    if (!Function(environment, program).tryCall())
        failTo("execute script", path, '"', Machine::instance().getLastError(), '"');

    m_class = findClassTable(path, environment);
    reloadInstances();
    m_isLoaded = true;
    tools::logDebug(kLogTag, "Script file \"", path, "\" loaded successfully.");
}

void Script::reloadInstances() const
{
    const InstanceRegistry& instances = ScriptManager::instance().getInstances();
    for (const std::string& name : instances.getInstanceNames(m_class.name)) {
        // The callbacks of one instance may end another.
        const Table instance = instances.find(m_class.name, name);
        if (!instance)
            continue;

        // The deep copy is taken before the merge, so onDeserialize can get back values that the
        // merge replaced, along with what onSerialize added to the copy.
        const Table snapshot = cloneTable(instance);
        instance.getFunction("onSerialize")(snapshot);
        mergeIntoInstance(m_class.classTable, instance);
        // Looked up after the merge, so the new version of this callback runs, while onSerialize
        // above still came from the old one.
        instance.getFunction("onDeserialize")(snapshot);
        tools::logDebug(kLogTag, "Script instance \"", name, "\" reloaded.");
    }
}

} // namespace kro::script
