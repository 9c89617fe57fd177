/*
 * Connects a state of the state tree to a script class. Loading creates a bridge with this state
 * as its listener; when the bridge reports a class, its functions are looked up once and kept, and
 * each state event then calls the kept function. Unloading empties the set, after which events
 * have no effect. Input events also carry the script's answer back to the caller.
 */
#include "game/state/ScriptState.h"

#include "engine/script/ScriptManager.h"
#include "engine/tools/String.h"

namespace game::state {

using namespace kro;

// When the body throws, the delegated constructor has already completed, so the destructor still
// runs and releases the bridge. A subclass's onScriptLoaded is not reached from here, since its
// part does not exist yet; one that needs its override called uses the other constructor and calls
// loadScript later, as Root does.
ScriptState::ScriptState(std::string name, std::string_view scriptFile) : ScriptState(std::move(name))
{
    if (!loadScript(scriptFile))
        throw ScriptStateException(
            tools::concat("Failed to load script file \"", scriptFile, "\". Reason: File not found."));
}

ScriptState::~ScriptState()
{
    // The children's scripts still run, and may have kept this state's functions.
    revokeWeakRefs();
    // Released here and not left to the members' destruction: m_script is declared after m_bridge
    // and would go first, so a late onScriptUnloaded would write to a destroyed member.
    m_bridge.reset();
}

bool ScriptState::loadScript(std::string_view scriptFile)
{
    m_bridge = script::ScriptManager::instance().createBridge();
    // Listening starts before the script is set, so that its loading is not missed.
    m_bridge->addListener(*this);
    m_bridge->setScript(scriptFile);
    // Tells only whether there is a script. One that is no class also gives true, and
    // getScriptTable then stays null.
    return m_bridge->hasScript();
}

script::Table ScriptState::getScriptTable() const
{
    return m_bridge && m_bridge->hasClass() ? m_bridge->getClassTable() : script::Table();
}

void ScriptState::onScriptLoaded(script::ScriptBridge& bridge)
{
    registerStateAPI(bridge.getInstanceTable());
    const script::Table table = bridge.getClassTable();
    // Assigning the whole struct leaves no function of an earlier script behind.
    m_script = {
        .onInit = table.getFunction("onInit"),
        .onFinish = table.getFunction("onFinish"),
        .onHide = table.getFunction("onHide"),
        .onShow = table.getFunction("onShow"),
        .onFront = table.getFunction("onFront"),
        .onBack = table.getFunction("onBack"),
        .onChildrenChanged = table.getFunction("onChildrenChanged"),
        .onChildAdded = table.getFunction("onChildAdded"),
        .onChildRemoved = table.getFunction("onChildRemoved"),
        .onSiblingAdded = table.getFunction("onSiblingAdded"),
        .onSiblingRemoved = table.getFunction("onSiblingRemoved"),
        .onSiblingSentMessage = table.getFunction("onSiblingSentMessage"),
        .onContextLost = table.getFunction("onContextLost"),
        .onUpdate = table.getFunction("onUpdate"),
        .onRender = table.getFunction("onRender"),
        .onKeyInput = table.getFunction("onKeyInput"),
        .onMouseInput = table.getFunction("onMouseInput"),
    };
}

void ScriptState::onScriptUnloaded(script::ScriptBridge& /*bridge*/)
{
    m_script = {};
}

void ScriptState::onInit()
{
    m_script.onInit();
}

void ScriptState::onFinish()
{
    m_script.onFinish();
}

void ScriptState::onHide()
{
    m_script.onHide();
}

void ScriptState::onShow()
{
    m_script.onShow();
}

void ScriptState::onFront()
{
    m_script.onFront();
}

void ScriptState::onBack()
{
    m_script.onBack();
}

void ScriptState::onChildrenChanged()
{
    m_script.onChildrenChanged();
}

void ScriptState::onChildAdded(IState& child)
{
    // Scripts get the name of a child or sibling, not the state itself.
    m_script.onChildAdded(child.getName());
}

void ScriptState::onChildRemoved(IState& child)
{
    m_script.onChildRemoved(child.getName());
}

void ScriptState::onSiblingAdded(IState& sibling)
{
    m_script.onSiblingAdded(sibling.getName());
}

void ScriptState::onSiblingRemoved(IState& sibling)
{
    m_script.onSiblingRemoved(sibling.getName());
}

void ScriptState::onSiblingSentMessage(IState& sender, std::string_view message)
{
    m_script.onSiblingSentMessage(sender.getName(), message);
}

void ScriptState::onContextLost()
{
    m_script.onContextLost();
}

void ScriptState::onUpdate()
{
    m_script.onUpdate();
}

void ScriptState::onRender()
{
    m_script.onRender();
}

bool ScriptState::onKeyInput(const input::Key::Event& event)
{
    // A script without this function, or whose answer is not true, leaves the event to others.
    return m_script.onKeyInput(event).isTrue();
}

bool ScriptState::onMouseInput(const input::Pointer::Event& event)
{
    return m_script.onMouseInput(event).isTrue();
}

} // namespace game::state
