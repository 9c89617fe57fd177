#pragma once

// The flow of the game is a tree of states.
//
// - A parent updates and renders before its children, and those in list order. Input goes the other way round.
// - A new state is hidden. Hiding a state does not hide its children.
// - Children leave the list or change places only in their parent's update; `finish`, `toFront` and `toBack` are
//   requests. So every callback may call every operation on every state.
// - Main thread only.

#include "engine/input/Key.h"
#include "engine/input/Pointer.h"
#include "engine/tools/Flags.h"
#include "engine/tools/IntrusiveSmartPointer.h"
#include "engine/tools/WeakRef.h"

#include <string>
#include <string_view>
#include <vector>

namespace kro::state {

class IState;
using StatePointer = tools::TIntrusiveSmartPointer<IState>;

class IState : public tools::ReferenceCounter, public tools::Trackable {
public:
    explicit IState(std::string name) : m_name(std::move(name)) {}
    virtual ~IState();

    [[nodiscard]] const std::string& getName() const { return m_name; }
    /// Null for the root, and for a state that waits to be attached or has been removed.
    [[nodiscard]] IState* getParent() const { return m_parent; }
    /// Without those that wait to be attached.
    [[nodiscard]] const std::vector<StatePointer>& getChildren() const { return m_children; }
    /// Counts those that wait to be attached.
    [[nodiscard]] bool hasChildren() const { return !m_children.empty() || !m_pendingChildren.empty(); }
    /// How many states were above this one when it was added.
    [[nodiscard]] int getDepth() const { return m_depth; }
    [[nodiscard]] bool isShown() const { return m_flags.has(Flag::Shown); }
    [[nodiscard]] bool isFinished() const { return m_flags.has(Flag::Finished); }
    /// The game ends when the root is no longer active.
    [[nodiscard]] virtual bool isActive() const { return hasChildren(); }

    /// Attaches and initialises the child at once, unless this state is updating its children: then the child waits
    /// for the next update.
    StatePointer addChild(StatePointer child);
    /// Searches this state and everything below it, depth first.
    [[nodiscard]] StatePointer findState(std::string_view name);

    /// Before the state is initialised, both take effect at its first update.
    void show();
    void hide();
    /// The front is the end of the parent's list. One child moves per update.
    void toFront();
    void toBack();
    /// Stops input at once and has the parent remove the state. A state without a parent finishes its children.
    void finish();
    void finishChildren();
    /// Called on the sender's parent.
    void sendMessageToSiblings(IState* sender, std::string_view message);

    // The walks over this state and everything below it.
    void update();
    void render();
    bool offerKeyInput(const input::Key::Event& event);
    bool offerMouseInput(const input::Pointer::Event& event);
    void notifyContextLost();

protected:
    virtual void onInit() {}
    virtual void onFinish() {}
    virtual void onHide() {}
    virtual void onShow() {}
    virtual void onFront() {}
    virtual void onBack() {}
    virtual void onChildrenChanged() {}
    virtual void onChildAdded(IState& /*child*/) {}
    virtual void onChildRemoved(IState& /*child*/) {}
    virtual void onSiblingAdded(IState& /*sibling*/) {}
    virtual void onSiblingRemoved(IState& /*sibling*/) {}
    virtual void onSiblingSentMessage(IState& /*sender*/, std::string_view /*message*/) {}
    virtual void onUpdate() {}
    virtual void onRender() {}
    /// Both return true to consume the event.
    virtual bool onKeyInput(const input::Key::Event& /*event*/) { return false; }
    virtual bool onMouseInput(const input::Pointer::Event& /*event*/) { return false; }
    virtual void onContextLost() {}

    /// Hides and finishes the children, then lets go of them. The destructor does so too; a state that owns what its
    /// children need for their last callbacks calls it earlier. Not for use during a walk.
    void releaseChildren();

private:
    friend class StateManager;

    enum class Flag : std::uint16_t {
        /// Updates and renders.
        Shown = 1 << 0,
        TakesInput = 1 << 1,
        WantsFront = 1 << 2,
        WantsBack = 1 << 3,
        WantsShow = 1 << 4,
        WantsHide = 1 << 5,
        NeedsInit = 1 << 6,
        Finished = 1 << 7,
        WalksChildren = 1 << 8,
    };

    void applyOwnRequests();
    void attach(const StatePointer& child);
    void attachPendingChildren();
    void updateChildren();
    void removeChild(std::size_t index);
    void moveOneChild();
    void markFinished();

    template <class Action>
    void forEachChild(Action action);
    template <class Predicate>
    bool anyChildFromFront(Predicate predicate);

    std::string m_name;
    IState* m_parent = nullptr;
    int m_depth = 0;
    tools::Flags<Flag> m_flags = Flag::NeedsInit;
    std::vector<StatePointer> m_children;
    std::vector<StatePointer> m_pendingChildren;
};

} // namespace kro::state
