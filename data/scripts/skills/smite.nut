Smite <- inherit("scripts/skills/strike", {
    m = { Name = "Smite", Text = "A heavy blow that drives the foe back a tile.", Actions = 5, Stamina = 5, Power = [5, 7] },

    function resolve(user, other) {
        if (!Strike.resolve(user, other) || !other.isAlive())
            return;
        local tile = other.getTile();
        local behind = tile.getNextTile(user.getTile().getDirectionTo(tile)); // no one stands at the map's edge
        if (behind.Type != Ground.Abyss && behind.Level <= tile.Level)
            Tactical.getNavigator().teleport(other, behind, null, null, true);
    }
});
