#pragma once

#include "engine/tools/IntrusiveSmartPointer.h"
#include "engine/tools/WeakRef.h"

namespace kro::scene {
class Scene;
}

namespace kro::scene::controller {

/// Something that its scene runs once a frame, before the cameras move. See `Scene::addController`.
class IController : public tools::ReferenceCounter {
public:
    virtual ~IController() = default;

    virtual void update(float seconds) = 0;

    /// Null while the controller belongs to no scene.
    [[nodiscard]] Scene* getOwner() const;
    /// The former owner's next pass disables the controller, lets go of it and hands it to `next`, if there is one.
    void leaveScene(Scene* next = nullptr);

    [[nodiscard]] bool isEnabled() const { return m_isEnabled; }
    void setEnabled(bool isEnabled) { m_isEnabled = isEnabled; }

private:
    friend Scene;

    tools::WeakRef<Scene> m_owner;
    tools::WeakRef<Scene> m_pendingScene;
    bool m_isEnabled = true;
};

using ControllerPtr = tools::TIntrusiveSmartPointer<IController>;

} // namespace kro::scene::controller
