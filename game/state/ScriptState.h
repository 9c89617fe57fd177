#pragma once

#include "engine/script/ScriptBridge.h"
#include "engine/script/binding/Table.h"
#include "engine/state/IState.h"
#include "engine/tools/Exception.h"

namespace game::state {

class ScriptStateException : public kro::tools::Exception {
public:
    explicit ScriptStateException(std::string message) : Exception("ScriptState", std::move(message)) {}
};

/// A game state whose behaviour is a script: every event of the state tree goes to the script's function of the same
/// name, if it has one. The functions that the script is given raise an error once the state is gone.
class ScriptState : public kro::state::IState, public kro::script::IScriptBridgeListener {
public:
    /// Throws ScriptStateException when there is no such script. One that is no class leaves the state idle.
    ScriptState(std::string name, std::string_view scriptFile);
    ~ScriptState() override;

    /// The state as scripts see it; null unless its script is a class.
    [[nodiscard]] kro::script::Table getScriptTable() const;

protected:
    /// Without a script, until `loadScript`.
    explicit ScriptState(std::string name) : IState(std::move(name)) {}

    /// False when there is no such script.
    bool loadScript(std::string_view scriptFile);

    void onScriptLoaded(kro::script::ScriptBridge& bridge) override;
    void onScriptUnloaded(kro::script::ScriptBridge& bridge) override;

    void onInit() override;
    void onFinish() override;
    void onHide() override;
    void onShow() override;
    void onFront() override;
    void onBack() override;
    void onChildrenChanged() override;
    void onChildAdded(IState& child) override;
    void onChildRemoved(IState& child) override;
    void onSiblingAdded(IState& sibling) override;
    void onSiblingRemoved(IState& sibling) override;
    void onSiblingSentMessage(IState& sender, std::string_view message) override;
    void onContextLost() override;
    void onUpdate() override;
    void onRender() override;
    bool onKeyInput(const kro::input::Key::Event& event) override;
    bool onMouseInput(const kro::input::Pointer::Event& event) override;

private:
    struct Callbacks {
        kro::script::Function onInit, onFinish, onHide, onShow, onFront, onBack;
        kro::script::Function onChildrenChanged, onChildAdded, onChildRemoved;
        kro::script::Function onSiblingAdded, onSiblingRemoved, onSiblingSentMessage;
        kro::script::Function onContextLost, onUpdate, onRender, onKeyInput, onMouseInput;
    };

    void registerStateAPI(const kro::script::Table& table);

    kro::tools::TIntrusiveSmartPointer<kro::script::ScriptBridge> m_bridge;
    Callbacks m_script;
};

} // namespace game::state
