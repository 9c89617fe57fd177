/*
 * Leaving only swaps the two weak links here; the former scene's pass completes the parting.
 */
#include "engine/scene/controller/IController.h"

#include "engine/scene/Scene.h"

namespace kro::scene::controller {

Scene* IController::getOwner() const
{
    return m_owner.get();
}

void IController::leaveScene(Scene* next)
{
    m_owner.reset();
    m_pendingScene = next;
}

} // namespace kro::scene::controller
