/*
 * Holds the current root and hands it the events of the input manager. Calls into the tree go
 * through a local copy of the pointer, so a callback that replaces the root does not destroy it
 * under its own feet.
 */
#include "engine/state/StateManager.h"

#include "engine/input/InputManager.h"

namespace kro::state {

StateManager::StateManager()
{
    input::InputManager& input = input::InputManager::instance();
    input.addPointerListener(this, [this](const input::Pointer::Event& event) { return onPointerEvent(event); });
    input.addKeyListener(this, [this](const input::Key::Event& event) { return onKeyEvent(event); });
}

StateManager::~StateManager()
{
    setRoot(nullptr);
    input::InputManager::instance().removeListener(this);
}

StatePointer StateManager::setRoot(StatePointer root)
{
    if (const StatePointer old = m_root) {
        old->onHide();
        old->onFinish();
        // Empty before old lets go: if that was the last holder, its children finish before the
        // new root starts.
        m_root.reset();
    }
    m_root = root;
    if (root)
        root->update();
    return root;
}

void StateManager::render()
{
    if (const StatePointer root = m_root)
        root->render();
}

bool StateManager::onKeyEvent(const input::Key::Event& event)
{
    const StatePointer root = m_root;
    // Text events that carry a character are not offered to the states.
    const bool isText = event.key == input::Key::Code::TextInput && event.character != 0;
    return root && !isText && root->offerKeyInput(event);
}

bool StateManager::onPointerEvent(const input::Pointer::Event& event)
{
    const StatePointer root = m_root;
    return root && root->offerMouseInput(event);
}

} // namespace kro::state
