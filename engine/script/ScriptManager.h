#pragma once

// The script host.
//
// - A script file runs once, when it is first asked for, in an environment of its own. The table named like the file
//   is its class; an instance is a deep copy of that table.
// - A script that bridges hold is unloaded with the last of them. Loading it again refreshes its living instances.
// - No failure of a script is thrown to native code: it is logged, and the caller goes on.
// - Main thread only. binding/Binding.h tells how to publish functions and classes.

#include "engine/script/InstanceRegistry.h"
#include "engine/script/ObjectHashes.h"
#include "engine/script/ScriptBridge.h"
#include "engine/script/binding/Machine.h"

namespace kro::script {

class IScriptUi;

/// Needs the file manager, and for `update` the time manager. It publishes the root functions and the tables "UI",
/// "Math", "IO" and "Class".
class ScriptManager final : public tools::Singleton<ScriptManager>, private IMachineListener {
public:
    ScriptManager();
    ~ScriptManager();

    /// Once per frame: collects garbage every few seconds.
    void update();

    [[nodiscard]] tools::TIntrusiveSmartPointer<ScriptBridge> createBridge();

    /// Finds or loads a script; the name's extension is ignored. Null when there is no such file. A script that
    /// failed to load is returned as well, and is not tried again.
    Script* loadScript(std::string_view requestedName);

    /// Makes a copy of the named script's class the parent level of `table` and returns that; null on failure.
    Object inheritScript(const std::string& className, const Object& table);
    /// Null on failure.
    Object newInstance(const std::string& className);

    /// Runs source text with the root table as `this`.
    void executeString(std::string_view source);

    /// Logs which script inherits from which.
    void listDependencies() const;

    [[nodiscard]] InstanceRegistry& getInstances() { return m_instances; }
    [[nodiscard]] ObjectHashes& getHashes() { return m_hashes; }

    /// Null for none. It is not owned.
    void setUi(IScriptUi* ui) { m_ui = ui; }
    [[nodiscard]] IScriptUi* getUi() const { return m_ui; }

private:
    friend Script;

    void printHandler(std::string_view text) override;
    void errorPrintHandler(std::string_view text) override;
    void runtimeErrorHandler(const RuntimeError& error) override;

    Script* createScript(const std::string& name);
    void unloadScript(const Script& script);

    IScriptUi* m_ui = nullptr;
    InstanceRegistry m_instances;
    ObjectHashes m_hashes;
    Machine m_machine;
    /// A native function that returns its `this`; bound to a table, it is that instance's "self" or "base".
    Object m_returnThis;

    /// Owns those scripts that no bridge holds.
    std::map<std::string, Script*> m_scripts;
    /// The scripts whose top-level code is running, the innermost last.
    std::vector<std::string> m_includeStack;

    CallFrame m_lastErrorOrigin;
    std::string m_lastErrorMessage;
    std::uint32_t m_nextCollectionMs = 0;
};

} // namespace kro::script
