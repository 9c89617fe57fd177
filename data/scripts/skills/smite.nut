Smite <- inherit("scripts/skills/strike", {
    m = { Name = "Smite", Text = "A heavy blow that drives the foe back a tile.", Actions = 5, Stamina = 5, Power = [5, 7] },

    // Where the blow drives the foe: the next tile straight on, if it has ground, lies no higher and is free as far
    // as the player can tell. Null when there is no room.
    function findRoomBehind(user, other) {
        local tile = other.getTile();
        local direction = user.getTile().getDirectionTo(tile);
        if (!tile.hasNextTile(direction))
            return null;
        local behind = tile.getNextTile(direction);
        local isFree = behind.IsEmpty || (behind.IsOccupiedByActor && !behind.IsVisibleForPlayer);
        return behind.Type != Ground.Abyss && behind.Level <= tile.Level && isFree ? behind : null;
    }

    function forecast(user, other) {
        local text = Strike.forecast(user, other);
        return findRoomBehind(user, other) ? text : text + ", no room to drive back";
    }

    function resolve(user, other) {
        if (!Strike.resolve(user, other) || !other.isAlive())
            return;
        local behind = findRoomBehind(user, other);
        if (behind != null && Tactical.getNavigator().teleport(other, behind, null, null, true))
            return;
        logInfo(other.m.Name + " stands fast.");
        Effects.text("Stands fast", "note", other);
    }
});
