/*
 * Binds the functions that scripts call on a state's table, and holds the helpers behind them.
 * Most bindings go straight to IState, while adding, looking up, messaging and listing pass
 * through the helpers here. States that are added or looked up are handed back as their script
 * tables. A missing argument or an unknown name is logged and yields an empty table, whereas
 * nesting too deeply throws a script error.
 */
#include "game/state/ScriptState.h"

#include "engine/render/RenderManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/binding/Binding.h"
#include "engine/time/TimeManager.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/Log.h"
#include "engine/ui/UIConsoleLog.h"
#include "engine/ui/UIManager.h"

namespace game::state {

using namespace kro;
using kro::state::IState;

namespace {

constexpr std::string_view kTag = "State";
/// Every walk of the tree is a recursion.
constexpr int kMaxDepth = 100;

bool isGiven(std::string_view text, std::string_view what)
{
    if (text.empty())
        tools::logError(kTag, "Failed to push state. Reason: ", what, " is missing.");
    return !text.empty();
}

script::Table addState(ScriptState& parent, const std::string& name, std::string_view scriptFile)
{
    // The first missing argument ends the check, so when both are empty just the name is reported.
    if (!isGiven(name, "Name") || !isGiven(scriptFile, "Script"))
        return {};
    // The test is on the parent: one at depth 99 still gets a child, one at depth 100 throws
    // before anything is created.
    if (parent.getDepth() >= kMaxDepth)
        script::throwError("states cannot be nested more than ", kMaxDepth, " deep");

    tools::TIntrusiveSmartPointer<ScriptState> child;
    // Only the creation is guarded. What addChild throws goes on to the caller.
    try {
        child = tools::makeIntrusive<ScriptState>(name, scriptFile);
    } catch (const ScriptStateException&) {
        // The script host has logged why.
        return {};
    } catch (const std::bad_alloc&) {
        raiseCriticalError(tools::concat("Failed to create game state \"", name, "\". Reason: Out of memory."));
    }
    // The local pointer holds a reference of its own, so the table can still be read once the
    // parent has taken the child.
    parent.addChild(child);
    return child->getScriptTable();
}

script::Table getState(ScriptState& self, std::string_view name)
{
    if (!isGiven(name, "Name"))
        return {};
    // The cast gives null both when nothing is found and when the state found is no ScriptState,
    // so both cases end in the same log line.
    if (const auto* found = dynamic_cast<ScriptState*>(self.findState(name).get()))
        return found->getScriptTable();
    tools::logError(kTag, "Invalid game state \"", name, "\". Reason: State not found.");
    return {};
}

void sendMessage(ScriptState& sender, std::string_view message)
{
    // Without a parent there are no siblings, and the message is dropped silently. The sender goes
    // along so that the parent can tell it from the others.
    if (IState* parent = sender.getParent())
        parent->sendMessageToSiblings(&sender, message);
}

// Nests one object per state. Children A and B, where A has a child C, become {A: {C: {}}, B: {}};
// a state without children gives an empty object.
browser::JSObject describeChildren(const IState& state)
{
    browser::JSObject children;
    for (const kro::state::StatePointer& child : state.getChildren()) {
        // Names are the keys, so of several siblings with the same name the first one appears with
        // its subtree and the later ones are left out.
        if (!children.hasProperty(child->getName()))
            children.addProperty(child->getName(), describeChildren(*child));
    }
    return children;
}

void listChildren(const ScriptState& self)
{
    browser::JSObject hierarchy;
    hierarchy.addProperty(self.getName(), describeChildren(self));
    ui::UIManager::instance().getConsoleLog().logObject(tools::concat("State hierarchy for \"", self.getName(), "\":"),
                                                        std::move(hierarchy));
}

} // namespace

void ScriptState::registerStateAPI(const script::Table& table)
{
    // The last three functions take no state and act on singletons, so they do the same whichever
    // state's table they are called on. For "getParent", a parent that is no ScriptState counts as
    // none.
    script::bind(table, *this)
        .function("add", addState)
        .function("get", getState)
        .function("getParent", [](const ScriptState& self) { return dynamic_cast<ScriptState*>(self.getParent()); })
        .function("getName", &IState::getName)
        .function("finish", &IState::finish)
        .function("finishChildren", &IState::finishChildren)
        .function("hasChildren", &IState::hasChildren)
        .function("listChildren", listChildren)
        .function("sendMessageToSiblings", sendMessage)
        .function("show", &IState::show)
        .function("hide", &IState::hide)
        .function("toFront", &IState::toFront)
        .function("toBack", &IState::toBack)
        .function("updateScene",
                  [] { scene::SceneManager::instance().updateScenes(time::TimeManager::instance().getDelta()); })
        .function("renderScene", [] { scene::SceneManager::instance().renderScenes(); })
        .function("clearScreen", [] { render::RenderManager::instance().clearScreen(); });
}

} // namespace game::state
