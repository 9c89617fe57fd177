/*
 * Runs the tree of states. An update applies the state's own requests, calls onUpdate if it is
 * shown, attaches waiting children and then updates the list, where finished children are removed
 * and one child may move. Requests stay flags until then, and WalksChildren diverts new children
 * to m_pendingChildren, so callbacks cannot change the list while update walks it. Rendering and
 * input go through the same list in opposite directions.
 */
#include "engine/state/IState.h"

#include <algorithm>

namespace kro::state {

IState::~IState()
{
    revokeWeakRefs();
    releaseChildren();
}

// Callbacks can append to the list but not shorten or reorder it, so both walks go by index. They leave out the
// children that are added meanwhile.

template <class Action>
void IState::forEachChild(Action action)
{
    // NOLINTNEXTLINE(modernize-loop-convert): an action may add children, which wait for the next walk
    for (std::size_t index = 0, count = m_children.size(); index < count; ++index)
        action(*m_children[index]);
}

template <class Predicate>
bool IState::anyChildFromFront(Predicate predicate)
{
    for (std::size_t index = m_children.size(); index-- > 0;) {
        if (predicate(*m_children[index]))
            return true;
    }
    return false;
}

StatePointer IState::addChild(StatePointer child)
{
    child->m_depth = m_depth + 1;
    // Otherwise the running walk, which reads the list's size anew at each step, would update the
    // child in the same pass.
    if (m_flags.has(Flag::WalksChildren)) {
        m_pendingChildren.push_back(child);
        return child;
    }

    attach(child);
    onChildrenChanged();
    onChildAdded(*child);
    // NeedsInit is still set here, so a show from onInit waits for the child's first update.
    child->onInit();
    child->m_flags.clear(Flag::NeedsInit);
    return child;
}

void IState::attach(const StatePointer& child)
{
    child->m_parent = this;
    m_children.push_back(child);
    forEachChild([&child](IState& sibling) {
        if (child != &sibling)
            sibling.onSiblingAdded(*child);
    });
}

StatePointer IState::findState(std::string_view name)
{
    if (m_name == name)
        return this;
    // Looks at the waiting children too, so that a state can be found right after it was added
    // during a walk.
    for (const auto* list : {&m_children, &m_pendingChildren}) {
        for (const StatePointer& child : *list) {
            if (StatePointer found = child->findState(name))
                return found;
        }
    }
    return nullptr;
}

void IState::show()
{
    m_flags.clear(Flag::WantsHide);
    if (m_flags.has(Flag::NeedsInit)) {
        m_flags.set({Flag::WantsShow, Flag::TakesInput});
        return;
    }
    // With WantsShow still set, applyOwnRequests has yet to call onShow, and a call here would
    // make it two.
    const bool isNews = !m_flags.hasAny({Flag::WantsShow, Flag::Shown});
    m_flags.set({Flag::Shown, Flag::TakesInput});
    if (isNews)
        onShow();
}

void IState::hide()
{
    m_flags.clear({Flag::WantsShow, Flag::TakesInput});
    if (m_flags.has(Flag::NeedsInit)) {
        m_flags.set(Flag::WantsHide);
        return;
    }
    m_flags.clear({Flag::WantsHide, Flag::Shown});
    onHide();
}

void IState::toFront()
{
    m_flags.set(Flag::WantsFront);
    m_flags.clear(Flag::WantsBack);
}

void IState::toBack()
{
    m_flags.set(Flag::WantsBack);
    m_flags.clear(Flag::WantsFront);
}

void IState::finish()
{
    // A root has no parent to remove it, so it ends its children; once they are gone, the default
    // isActive turns false.
    if (m_parent)
        markFinished();
    else
        finishChildren();
}

void IState::finishChildren()
{
    forEachChild([](IState& child) { child.markFinished(); });
}

void IState::markFinished()
{
    m_flags.set(Flag::Finished);
    m_flags.clear(Flag::TakesInput);
}

void IState::sendMessageToSiblings(IState* sender, std::string_view message)
{
    if (!sender || message.empty())
        return;
    forEachChild([&](IState& child) {
        if (&child != sender)
            child.onSiblingSentMessage(*sender, message);
    });
}

void IState::update()
{
    if (isFinished())
        return;
    applyOwnRequests();
    if (isShown())
        onUpdate();
    attachPendingChildren();

    m_flags.set(Flag::WalksChildren);
    updateChildren();
    moveOneChild();
    m_flags.clear(Flag::WalksChildren);
}

void IState::applyOwnRequests()
{
    if (m_flags.has(Flag::NeedsInit)) {
        // Cleared first, so that a show or hide from onInit takes the direct path instead of
        // leaving a request.
        m_flags.clear(Flag::NeedsInit);
        onInit();
    }
    if (m_flags.has(Flag::WantsShow)) {
        m_flags.clear(Flag::WantsShow);
        m_flags.set({Flag::Shown, Flag::TakesInput});
        onShow();
    } else if (m_flags.has(Flag::WantsHide)) {
        hide();
    }
}

void IState::attachPendingChildren()
{
    if (m_pendingChildren.empty())
        return;
    // One by one, so that the callbacks can still find those that wait.
    while (!m_pendingChildren.empty()) {
        const StatePointer child = std::move(m_pendingChildren.front());
        m_pendingChildren.erase(m_pendingChildren.begin());
        child->m_flags.set(Flag::NeedsInit);
        attach(child);
        onChildAdded(*child);
    }
    onChildrenChanged();
}

void IState::updateChildren()
{
    for (std::size_t index = 0; index < m_children.size();) {
        m_children[index]->update();
        // After a removal the next child has slid into this index: with B gone from A, B, C, index
        // 1 is C.
        if (m_children[index]->isFinished())
            removeChild(index);
        else
            ++index;
    }
}

void IState::removeChild(std::size_t index)
{
    // Keeps the child's destructor, which calls back too, from running inside the erasure.
    const StatePointer child = m_children[index];
    // The child stays in the list, with its parent set, until these callbacks have run, so that
    // they can still reach both.
    forEachChild([&child](IState& sibling) {
        if (child != &sibling)
            sibling.onSiblingRemoved(*child);
    });
    onChildRemoved(*child);
    child->onFinish();
    child->m_parent = nullptr;
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
}

void IState::moveOneChild()
{
    const auto mover = std::ranges::find_if(m_children, [](const StatePointer& child) {
        return child->m_flags.hasAny({Flag::WantsFront, Flag::WantsBack});
    });
    if (mover == m_children.end())
        return;

    IState& child = **mover;
    const bool wantsFront = child.m_flags.has(Flag::WantsFront);
    // Cleared before the callback, so that a new request made in it survives until the next
    // update.
    child.m_flags.clear({Flag::WantsFront, Flag::WantsBack});
    if (wantsFront) {
        child.onFront();
        // With B as the mover, A, B, C, D becomes A, C, D, B. The iterator is still valid after
        // the callback, since children added in it wait in the other list.
        std::rotate(mover, mover + 1, m_children.end());
    } else {
        child.onBack();
        std::rotate(m_children.begin(), mover, mover + 1);
    }
}

void IState::releaseChildren()
{
    // Children that the callbacks add stay pending, so they never start.
    m_flags.set(Flag::WalksChildren);
    forEachChild([](IState& child) {
        child.onHide();
        child.onFinish();
    });
    // Only after all the callbacks, so that in them each child can still reach its parent and
    // siblings.
    forEachChild([](IState& child) { child.m_parent = nullptr; });
    for (StatePointer& child : std::exchange(m_children, {}))
        child.reset();
    std::exchange(m_pendingChildren, {});
    m_flags.clear(Flag::WalksChildren);
}

void IState::render()
{
    if (isShown())
        onRender();
    forEachChild([](IState& child) { child.render(); });
}

bool IState::offerKeyInput(const input::Key::Event& event)
{
    // The last child in the list is asked first. TakesInput is read after the children have
    // declined, so a child's handler can still hide this state and keep the event from it.
    return anyChildFromFront([&event](IState& child) { return child.offerKeyInput(event); }) ||
           (m_flags.has(Flag::TakesInput) && onKeyInput(event));
}

bool IState::offerMouseInput(const input::Pointer::Event& event)
{
    return anyChildFromFront([&event](IState& child) { return child.offerMouseInput(event); }) ||
           (m_flags.has(Flag::TakesInput) && onMouseInput(event));
}

void IState::notifyContextLost()
{
    onContextLost();
    anyChildFromFront([](IState& child) {
        child.notifyContextLost();
        // False keeps the walk going, so that it reaches every child.
        return false;
    });
}

} // namespace kro::state
