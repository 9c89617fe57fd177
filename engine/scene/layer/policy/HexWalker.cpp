#include "engine/scene/layer/policy/HexWalker.h"

#include "engine/scene/Scene.h"

#include <span>

namespace kro::scene::layer::policy {

namespace {

using enum hex::Direction;

// Scripts receive tiles in the order of the walks, so both of these orders are part of the game's rules.
constexpr std::array kNeighbourOrder{North, South, NorthEast, NorthWest, SouthEast, SouthWest};

/// Cone d lies between direction d and the next one clockwise.
constexpr std::array<std::array<hex::Direction, 2>, hex::kDirectionCount> kCones{{
    {North, NorthEast},
    {NorthEast, SouthEast},
    {South, SouthEast},
    {South, SouthWest},
    {NorthWest, SouthWest},
    {North, NorthWest},
}};

/// One counter for all policies, because the layers of a scene share its tiles.
std::uint32_t takeSerial()
{
    static std::uint32_t s_last = 0;
    return ++s_last == kNewStamp ? ++s_last : s_last;
}

bool takes(TileVerdict verdict)
{
    return verdict == TileVerdict::Take || verdict == TileVerdict::TakeAndStop;
}

bool goesOn(TileVerdict verdict)
{
    return verdict == TileVerdict::Take || verdict == TileVerdict::Pass;
}

} // namespace

HexWalker::HexWalker(const Scene* scene, Memory& memory, vec2i start, TileCallback callback, std::uint32_t stamp)
    : m_scene(scene)
    , m_memory(memory)
    , m_start(start)
    , m_callback(callback)
    , m_serial(takeSerial())
    , m_stamp(stamp == kNewStamp ? m_serial : stamp)
    , m_gridRevision(scene ? scene->getGridRevision() : 0)
    , m_firstStep(memory.steps.size())
    , m_firstSavedMarks(memory.savedMarks.size())
    , m_restoresMarks(memory.runningWalks > 0 && stamp == kNewStamp)
{
    ++m_memory.runningWalks;
}

HexWalker::~HexWalker()
{
    if (isGridIntact()) {
        // Last first, so that a tile saved twice gets its oldest marks back. Not through a reversed view: with this
        // standard library, clang rejects one.
        const std::span<const SavedMarks> saved = std::span(m_memory.savedMarks).subspan(m_firstSavedMarks);
        for (auto entry = saved.rbegin(); entry != saved.rend(); ++entry) // NOLINT(modernize-loop-convert)
            entry->tile->m_marks = entry->marks;
    }
    m_memory.savedMarks.resize(m_firstSavedMarks);
    m_memory.steps.resize(m_firstStep);
    --m_memory.runningWalks;
}

void HexWalker::fill(Spread spread, std::vector<ITile*>& tiles, bool includeStart)
{
    ITile* start = findTile(m_start);
    if (!start)
        return;
    const std::size_t formerCount = tiles.size();
    if (includeStart && !isStamped(*start)) {
        stamp(*start);
        tiles.push_back(start);
    }

    if (spread == Spread::AllNeighbours) {
        fillAround(*start, &tiles);
    } else {
        for (const hex::Direction direction : hex::kDirections)
            fillCone(direction, tiles);
    }

    if (!isGridIntact())
        tiles.resize(formerCount);
}

void HexWalker::walk(Spread spread, std::uint32_t directionMask)
{
    ITile* start = findTile(m_start);
    if (!start)
        return;
    if (spread == Spread::AllNeighbours) {
        fillAround(*start, nullptr);
        return;
    }
    for (const hex::Direction direction : hex::kDirections) {
        if ((directionMask >> direction & 1U) != 0)
            lookAlong(direction);
    }
}

void HexWalker::fillAround(ITile& start, std::vector<ITile*>* tiles)
{
    stamp(start);
    descend(m_start, kNeighbourOrder, [&](ITile& tile) {
        const std::optional<TileVerdict> verdict = isStamped(tile) ? std::nullopt : ask(tile);
        // A tile that was refused stays unstamped, and is offered again from its other neighbours.
        if (!verdict || verdict == TileVerdict::Stop)
            return false;
        stamp(tile);
        if (tiles && takes(*verdict))
            tiles->push_back(&tile);
        return goesOn(*verdict);
    });
}

// A cone holds the tiles that lie one step or more in its first direction and any number in its second, so the six
// cones share no tile.
void HexWalker::fillCone(hex::Direction direction, std::vector<ITile*>& tiles)
{
    const auto offer = [&](ITile& tile, bool passesRefusal = false) {
        if (tile.m_marks.offer == m_serial)
            return false;
        editMarks(tile).offer = m_serial;
        const std::optional<TileVerdict> verdict = ask(tile);
        if (!verdict)
            return false;
        if (!takes(*verdict) || isStamped(tile))
            return verdict != TileVerdict::Stop || passesRefusal;
        stamp(tile);
        tiles.push_back(&tile);
        return goesOn(*verdict);
    };

    const vec2i apex = m_start + hex::kOffsets[direction];
    ITile* tile = findTile(apex);
    // On the jagged border the apex may be missing while the cone goes on behind it.
    if (!tile || offer(*tile, true))
        descend(apex, kCones[direction], offer);
}

void HexWalker::lookAlong(hex::Direction direction)
{
    const vec2i first = m_start + hex::kOffsets[direction];
    ITile* firstTile = findTile(first);
    if (!firstTile || ask(*firstTile) != TileVerdict::Take)
        return;
    stamp(*firstTile);

    for (const hex::Direction cone : {direction, hex::turn(direction, hex::kDirectionCount - 1)}) {
        descend(first, kCones[cone], [&](ITile& tile) {
            if (isStamped(tile))
                return false;
            stamp(tile);
            return goesOn(ask(tile).value_or(TileVerdict::Stop));
        });
    }
}

/// Offers the neighbours in the given directions, and goes on at once from each for which `offer` returns true.
template <class Offer>
void HexWalker::descend(vec2i from, std::span<const hex::Direction> directions, Offer offer)
{
    std::vector<Step>& steps = m_memory.steps;
    steps.push_back({from, 0});
    while (steps.size() > m_firstStep) {
        Step& step = steps.back();
        if (step.nextDirection == directions.size()) {
            steps.pop_back();
            continue;
        }
        const vec2i coords = step.coords + hex::kOffsets[directions[step.nextDirection++]];
        if (ITile* tile = findTile(coords); tile && offer(*tile))
            steps.push_back({coords, 0});
    }
}

bool HexWalker::isGridIntact() const
{
    return m_scene && m_scene->getGridRevision() == m_gridRevision;
}

ITile* HexWalker::findTile(vec2i coords) const
{
    return isGridIntact() ? m_scene->getTile(coords) : nullptr;
}

std::optional<TileVerdict> HexWalker::ask(const ITile& tile) const
{
    const TileVerdict verdict = m_callback(m_start, tile.getCoords());
    return isGridIntact() ? std::optional(verdict) : std::nullopt;
}

ITile::WalkMarks& HexWalker::editMarks(ITile& tile)
{
    if (m_restoresMarks)
        m_memory.savedMarks.push_back({&tile, tile.m_marks});
    return tile.m_marks;
}

} // namespace kro::scene::layer::policy
