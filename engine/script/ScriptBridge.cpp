#include "engine/script/ScriptBridge.h"

#include "engine/script/Script.h"
#include "engine/script/ScriptManager.h"

namespace kro::script {

ScriptBridge::ScriptBridge() = default;

ScriptBridge::~ScriptBridge()
{
    releaseScript();
}

void ScriptBridge::setScript(std::string_view name)
{
    // The scripts that run from here may make the owner drop the bridge.
    const tools::TIntrusiveSmartPointer<ScriptBridge> self(this);

    releaseScript();
    m_script = ScriptManager::instance().loadScript(name);
    if (!m_script || !m_script->isLoaded()) {
        notify(&IScriptBridgeListener::onScriptFailed);
        return;
    }
    m_instance = m_script->createInstance();
    notify(&IScriptBridgeListener::onScriptLoaded);
}

void ScriptBridge::releaseScript()
{
    if (m_script || m_instance)
        notify(&IScriptBridgeListener::onScriptUnloaded);
    m_instance.reset();
    m_script.reset();
}

bool ScriptBridge::hasScript() const
{
    return m_script != nullptr;
}

bool ScriptBridge::hasClass() const
{
    return m_script && m_script->isClass();
}

void ScriptBridge::notify(void (IScriptBridgeListener::*event)(ScriptBridge&))
{
    // By index: a listener may add another.
    for (std::size_t index = 0; index < m_listeners.size(); ++index) // NOLINT(modernize-loop-convert): see above
        (m_listeners[index]->*event)(*this);
}

} // namespace kro::script
