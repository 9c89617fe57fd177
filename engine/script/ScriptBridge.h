#pragma once

#include "engine/script/IScriptBridgeListener.h"
#include "engine/script/ScriptTable.h"
#include "engine/tools/IntrusiveSmartPointer.h"

namespace kro::script {

class Script;

/// Ties a native object to one instance of a script's class. Made by ScriptManager::createBridge.
///
/// Making an instance runs scripts, so the owner keeps itself alive while it calls `setScript`. An owner that listens
/// drops its bridge, or calls `releaseScript`, before the members that `onScriptUnloaded` touches are destroyed.
class ScriptBridge : public tools::ReferenceCounterEx {
public:
    ~ScriptBridge() override;

    /// Listeners are not owned, and hear of events in the order in which they were added.
    void addListener(IScriptBridgeListener& listener) { m_listeners.push_back(&listener); }

    /// Releases what the bridge held, loads the script and makes an instance. Failures are logged, never thrown.
    void setScript(std::string_view name);
    void releaseScript();

    /// Also true for a script that exists but failed to load.
    [[nodiscard]] bool hasScript() const;
    [[nodiscard]] bool hasInstance() const { return m_instance.has_value(); }
    /// False for a script that defines no class, whose instance is an empty table.
    [[nodiscard]] bool hasClass() const;

    /// The instance as scripts see it, where callbacks are looked up; null without an instance.
    [[nodiscard]] Table getClassTable() const { return m_instance ? m_instance->classTable : Table(); }
    /// Its base-most level, where native functions are bound; null without an instance.
    [[nodiscard]] Table getInstanceTable() const { return m_instance ? m_instance->instanceTable : Table(); }

private:
    friend class ScriptManager;

    ScriptBridge();
    void notify(void (IScriptBridgeListener::*event)(ScriptBridge&));

    tools::TIntrusiveSmartPointer<Script> m_script;
    std::optional<ScriptTable> m_instance;
    std::vector<IScriptBridgeListener*> m_listeners;
};

} // namespace kro::script
