// The golems' wits: those that are awake make for the nearest bearer, and hurlers like high ground.

// Milliseconds to look at what a golem in sight does: before it acts, between its move and its blow, and after.
local BeforeActing = 700;
local BetweenActions = 400;
local AfterActing = 600;

Opponent <- {
    // A task. `onActed`, if given, is called after each golem that did something, so that a screen can show the
    // outcome.
    function playTurn(onActed = null) {
        foreach (golem in Battle.getSide(Faction.Golems)) {
            golem.beginTurn();
            if (!golem.m.IsAwake || Battle.isDecided())
                continue;
            if (!golem.isHiddenToPlayer() && !Tactical.getCamera().isInsideScreen(golem.getPos()))
                Tactical.getCamera().moveTo(golem);
            yield golem.isHiddenToPlayer() ? 0 : BeforeActing;

            local hasWalked = false;
            if (findVictim(golem, golem.getTile()) == null && (findVantage(golem) || findApproach(golem))) {
                yield golem.walk();
                hasWalked = true;
            }
            local victim = golem.isAlive() && findVictim(golem, golem.getTile());
            local skill = victim && golem.chooseSkill(victim.getTile());
            if (skill) {
                if (hasWalked && !golem.isHiddenToPlayer())
                    yield BetweenActions;
                yield skill.use(golem, victim);
            }
            if (!hasWalked && !skill)
                continue;
            if (onActed != null)
                onActed();
            // A golem that fell on its way was in sight: the bearer who struck it stood beside it.
            if (!golem.isAlive() || !golem.isHiddenToPlayer())
                yield AfterActing;
        }
    }

    // The weakest bearer that the golem could hurt if it stood on `origin`.
    function findVictim(golem, origin) {
        local victims = [];
        Tactical.queryActorsInRange(origin, golem.m.Sight, function(actor, found) {
            local reaches = @(_, skill) skill.reaches(origin, actor.getTile());
            if (golem.isEnemyOf(actor) && golem.m.Skills.filter(reaches).len() > 0)
                found.push(actor);
        }, victims);
        victims.sort(@(a, b) a.m.Health <=> b.m.Health);
        return victims.len() > 0 ? victims[0] : null;
    }

    // These two leave the path that they find in the navigator.
    function findVantage(golem) {
        local tiles = [];
        Tactical.queryTilesInRange(golem.getTile(), 1, true, [Faction.Golems], @(tile, found) found.push(tile), tiles);
        tiles.sort(@(a, b) b.TVTotal <=> a.TVTotal);
        foreach (tile in tiles)
            if (findVictim(golem, tile) != null && golem.findPath(tile, 0))
                return true;
        return false;
    }

    function findApproach(golem) {
        local navigator = Tactical.getNavigator();
        local nearest = null;
        local fewestTurns = 0;
        foreach (bearer in Battle.getSide(Faction.Bearers)) {
            if (!golem.findPath(bearer.getTile(), 1))
                continue;
            local turns = navigator.getTurnsRequiredForPath(golem, navigator.getLastSettings(), golem.m.MaxActions);
            if (nearest == null || turns < fewestTurns) {
                nearest = bearer;
                fewestTurns = turns;
            }
        }
        return nearest != null && golem.findPath(nearest.getTile(), 1);
    }
}
