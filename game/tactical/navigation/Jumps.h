#pragma once

#include "game/tactical/navigation/Hop.h"

#include <list>

namespace game::tactical {

/// What a script wants to have called, with the entity and the data, when a jump has landed.
struct JumpCallback {
    kro::script::Function function;
    kro::script::Object data;
};

/// The hops that need no path. They run side by side, one for each entity. A jump whose entity or tile goes before it
/// has landed ends without a word.
class Jumps {
public:
    /// False for a target that is not free and for an entity that jumps already. Unseen by the player, the jump is
    /// over when this returns.
    bool start(Entity& entity, Tile& target, JumpCallback callback, bool fades);
    /// From inside one of its own callbacks it does nothing.
    void update();
    /// Puts down the entities whose jumps have lost a tile.
    void endBroken();
    void clear();

    // A jump counts until its callbacks have returned.
    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] bool contains(const Entity& entity) const;

private:
    struct TeleportJob {
        [[nodiscard]] bool isRunning() const { return !isOver && hop.isIntact(); }

        Hop hop;
        JumpCallback callback;
        bool fades;
        bool isOver = false;
    };

    static void advance(TeleportJob& job);
    static void end(TeleportJob& job);

    /// Callbacks add to it during `update`, and only `update` takes anything out of it then.
    std::list<TeleportJob> m_jobs;
    bool m_isUpdating = false;
};

} // namespace game::tactical
