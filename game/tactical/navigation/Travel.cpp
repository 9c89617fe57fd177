/*
 * Takes an entity from its tile to the end of its path in a single hop, spread over repeated calls
 * of advance. The first call cuts the path to the budget, asks the scripts about the steps and
 * starts the hop; further calls fly it until the arrival is reported. Callbacks can cancel the
 * move or begin another, so goesOn is asked after them, and a move that it refuses leaves the path
 * alone. A move that is not seen is finished within the first call.
 */
#include "game/tactical/navigation/Travel.h"

#include "engine/tools/Math.h"
#include "game/tactical/TacticalScene.h"

namespace game::tactical {

using namespace kro;

namespace {

constexpr double kMsPerSecond = 1000;
constexpr std::uint32_t kExtraFadeOutMs = 100;

// The path must not be empty. At a quarter of a second per tile, 4 steps fade in for 750 ms and
// out for 850, and 1 step for 0 and 100.
Hop::Fades getFades(const Path& path)
{
    const auto ms =
        static_cast<std::uint32_t>(static_cast<double>(path.size() - 1) * double{Hop::kSecondsPerTile} * kMsPerSecond);
    return {.outMs = ms + kExtraFadeOutMs, .inMs = ms};
}

} // namespace

bool Travel::advance(Entity& entity, Points budget)
{
    // One of the move's own callbacks is calling.
    if (m_move && !m_move->hop)
        return false;
    TacticalScene::instance().getShaker().cancel(entity);

    const EntityPtr pin = &entity;
    if (!m_move)
        m_move = std::make_shared<Move>();
    // Keeps the move alive in here when a callback cancels it and so resets the member.
    const std::shared_ptr<Move> move = m_move;
    move->mover = &entity;

    if (!(move->hop || start(*move, entity, budget))) {
        end(*move);
        return false;
    }
    return fly(*move, entity);
}

void Travel::cancel()
{
    if (isHopping())
        m_move->hop->abandon();
    m_move.reset();
    m_path.clear();
}

bool Travel::isBroken() const
{
    return !isIntact(m_path) || (m_move && (!findOnMap(m_move->mover) || (m_move->hop && !m_move->hop->isIntact())));
}

void Travel::end(const Move& move)
{
    // If a callback has begun another move, the path belongs to that one and stays.
    if (!m_move || m_move.get() == &move)
        cancel();
}

bool Travel::start(Move& move, Entity& mover, Points budget)
{
    m_path.resize(getCostForPath(m_path, mover, m_settings, budget).steps);
    // Not applied until goesOn agrees, because a callback may have put another path in place.
    const std::size_t allowedSteps = negotiateSteps(move, mover);
    if (!goesOn(move))
        return false;
    m_path.resize(allowedSteps);
    if (countStepsToLastFreeTile(m_path, mover) == 0)
        return false;

    mover.callOnMovementStart(*mover.getTile());
    if (!goesOn(move))
        return false;
    avoidOccupiedEnd(move, mover);

    Tile& destination = *m_path.back().tile.get();
    if (!Hop::isSeen(mover, destination)) {
        // The result is false although the move is complete: there is no hop to fly, and advance
        // clears up.
        arriveAtOnce(move, mover);
        return false;
    }
    move.hop.emplace(mover, destination, getFades(m_path));
    if (destination.isVisibleForPlayer())
        mover.setDiscovered(true);
    return goesOn(move);
}

// Returns the number of steps granted. At the third step, a refusal to leave a zone gives 2, while
// being stopped on entering gives 3, because the mover still gets onto that tile.
std::size_t Travel::negotiateSteps(Move& move, const Entity& mover)
{
    move.fallback = mover.getTile();
    tools::WeakRef<Tile> current = mover.getTile();
    const auto isCalledOff = [&] { return !goesOn(move) || !current; };

    for (std::size_t step = 0; step < m_path.size(); ++step) {
        const bool isFirst = step == 0;
        Tile& next = *m_path[step].tile.get();
        if ((!isFirst && !askZoneOfControl(*current.get(), mover, false)) || isCalledOff())
            return step;
        const auto levels = tools::toInt32(static_cast<double>(next.getLevelsAbove(*current.get())));
        if (!mover.callOnMovementStep(next, levels) || isCalledOff())
            return step;
        // Leaving the start is the one departure that is asked about attacks of opportunity, and a
        // hit grants no step.
        if (isFirst && (askAttackOfOpportunity(*current.get(), mover, false) || isCalledOff()))
            return step;

        move.isStoppedInZoneOfControl = !askZoneOfControl(next, mover, true);
        if (move.isStoppedInZoneOfControl || isCalledOff())
            return step + 1;
        current = &next;
        // The tile that stops the mover does not get here, so the fallback is the last free tile
        // before it.
        if (next.isEmpty())
            move.fallback = &next;
    }
    return m_path.size();
}

// A refusal can leave the path ending on an ally, and scripts can put somebody there until the arc begins. When every
// tile is taken the path stays as it is, and the mover comes down where it stands.
void Travel::avoidOccupiedEnd(Move& move, const Entity& mover)
{
    const std::size_t steps = countStepsToLastFreeTile(m_path, mover);
    if (steps == m_path.size())
        return;
    // The mover comes down elsewhere than where it was stopped, so it is not thrown back.
    move.isStoppedInZoneOfControl = false;
    if (steps > 0)
        m_path.resize(steps);
}

void Travel::arriveAtOnce(Move& move, Entity& mover)
{
    if (Tile* destination = m_path.back().tile.get(); destination->isEmpty())
        mover.setTilePointer(destination);
    if (!goesOn(move))
        return;
    mover.setPosition({0, 0});
    mover.callOnMovementFinish(*mover.getTile());
    if (!goesOn(move))
        return;
    if (Tile* fallback = askThrowBack(move, mover); fallback && fallback->isEmpty())
        mover.setTilePointer(fallback);
}

bool Travel::fly(Move& move, Entity& mover)
{
    Hop& hop = *move.hop;
    hop.setEntity(mover);
    // Until the hop leaves this phase, its end can still be moved.
    if (hop.getPhase() == Hop::Phase::Lift) {
        avoidOccupiedEnd(move, mover);
        hop.redirect(*m_path.back().tile.get(), getFades(m_path));
    }
    if (hop.advance())
        mover.setDiscovered(true);

    if (!goesOn(move)) {
        end(move);
        return false;
    }
    if (hop.getPhase() != Hop::Phase::Done)
        return true;
    arrive(move, mover);
    return false;
}

void Travel::arrive(Move& move, Entity& mover)
{
    // Without a hop, a call of advance from the callback below returns at once.
    move.hop.reset();
    mover.stopSpriteFades();
    mover.callOnMovementFinish(*mover.getTile());
    const bool isUndisturbed = goesOn(move);
    end(move);
    if (!isUndisturbed)
        return;
    // Asked once the move is over, so the scripts can begin a new one, which then goes before the
    // throw back.
    if (Tile* fallback = askThrowBack(move, mover); fallback && !m_move)
        m_jumps.start(mover, *fallback, {}, true);
}

Tile* Travel::askThrowBack(const Move& move, const Entity& mover)
{
    const bool isHit = move.isStoppedInZoneOfControl && askAttackOfOpportunity(*mover.getTile(), mover, true);
    return isHit && mover.isOnMap() ? move.fallback.get() : nullptr;
}

bool Travel::askZoneOfControl(const Tile& tile, const Entity& mover, bool isEntering)
{
    // Behind an ally's back, nobody can be held up.
    return !tile.isEmpty() || !askNeighbours(tile, mover, &Entity::callOnMovementInZoneOfControl, isEntering);
}

bool Travel::askAttackOfOpportunity(const Tile& tile, const Entity& mover, bool isAtDestination)
{
    return askNeighbours(tile, mover, &Entity::callOnAttackOfOpportunity, isAtDestination);
}

// Allies are asked too: who is hostile is for the scripts to say.
bool Travel::askNeighbours(const Tile& tile, const Entity& mover, Question question, bool detail)
{
    if (tile.getZoneOfControlMask() == 0)
        return false;
    // A script can remove the tile between two questions, which the plain reference would not
    // show.
    const tools::WeakRef<const Tile> survivor = &tile;
    for (const scene::hex::Direction direction : scene::hex::kDirections) {
        if (!survivor || !mover.isOnMap())
            return false;
        const Tile* neighbour = tile.getNeighbour(direction);
        if (!neighbour || std::abs(neighbour->getLevelsAbove(tile)) > 1)
            continue;
        const EntityPtr guard = neighbour->getOccupant();
        // The first yes ends the round. The mover can be a neighbour itself, since steps are asked
        // about before it leaves its tile.
        if (guard && guard.get() != &mover && std::invoke(question, *guard, mover, detail))
            return true;
    }
    return false;
}

} // namespace game::tactical
