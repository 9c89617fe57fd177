/*
 * Runs any number of jumps side by side, each as a job around a Hop. A jump that the player would
 * see is queued and moved on by each update; any other is carried out at once. Both end in the
 * same report to the scripts. As those scripts may start or clear jumps, a job is first marked as
 * over and leaves the list only after the walk through it.
 */
#include "game/tactical/navigation/Jumps.h"

#include "engine/tools/ScopeExit.h"
#include "game/tactical/TacticalScene.h"

namespace game::tactical {

using namespace kro;

namespace {

constexpr Hop::Fades kFades{.outMs = 500, .inMs = 500};

/// The caller keeps the entity alive.
void reportLanding(const Entity& entity, const JumpCallback& callback)
{
    if (!entity.isOnMap())
        return;
    entity.callOnMovementFinish(*entity.getTile());
    callback.function(entity, callback.data);
}

} // namespace

bool Jumps::start(Entity& entity, Tile& target, JumpCallback callback, bool fades)
{
    if (!entity.isOnMap() || entity.getTile() == &target || !target.isEmpty() || contains(entity))
        return false;
    TacticalScene::instance().getShaker().cancel(entity);

    const EntityPtr pin = &entity;
    const tools::WeakRef survivor = &target;
    entity.callOnMovementStart(*entity.getTile());
    // The script may have removed the entity or the target, or started another jump for this
    // entity, so all of that is tested again.
    if (!entity.isOnMap() || !survivor || contains(entity))
        return false;

    if (Hop::isSeen(entity, target)) {
        m_jobs.push_back(
            {Hop(entity, target, fades ? std::optional(kFades) : std::nullopt), std::move(callback), fades});
        return true;
    }
    // If the script filled the target meanwhile, the entity stays on its tile, and the landing is
    // reported there. A queued hop makes the same test when it takes off.
    if (target.isEmpty())
        entity.setTilePointer(&target);
    reportLanding(entity, callback);
    return true;
}

void Jumps::update()
{
    // A nested call returns before it has a ScopeExit of its own, so the flag of the outer update
    // stays up.
    if (std::exchange(m_isUpdating, true))
        return;
    const tools::ScopeExit done([this] { m_isUpdating = false; });

    // Appending to a std::list leaves the loop's references valid, and a jump added by a callback
    // is still reached in this pass.
    for (TeleportJob& job : m_jobs) {
        if (job.isRunning())
            advance(job);
        else
            end(job);
    }
    m_jobs.remove_if([](const TeleportJob& job) { return job.isOver; });
}

void Jumps::advance(TeleportJob& job)
{
    const EntityPtr entity = job.hop.getEntity();
    if (job.hop.advance()) {
        entity->setDiscovered(true);
    } else if (job.hop.getPhase() == Hop::Phase::Done) {
        if (job.fades && !job.hop.isTargetSeen())
            entity->stopSpriteFades();
        // The job is not yet over here, so a callback cannot start a new jump for the same entity:
        // start still finds it in the list.
        reportLanding(*entity, job.callback);
        job.isOver = true;
    }
}

void Jumps::end(TeleportJob& job)
{
    if (!std::exchange(job.isOver, true))
        job.hop.abandon();
}

void Jumps::endBroken()
{
    for (TeleportJob& job : m_jobs) {
        if (!job.hop.isIntact())
            end(job);
    }
}

void Jumps::clear()
{
    std::ranges::for_each(m_jobs, end);
    // During an update the list is being walked, so the jobs are only marked and update removes
    // them.
    if (!m_isUpdating)
        m_jobs.clear();
}

bool Jumps::isEmpty() const
{
    return std::ranges::none_of(m_jobs, &TeleportJob::isRunning);
}

bool Jumps::contains(const Entity& entity) const
{
    return std::ranges::any_of(
        m_jobs, [&](const TeleportJob& job) { return job.isRunning() && job.hop.getEntity() == &entity; });
}

} // namespace game::tactical
