Flask <- inherit("scripts/skills/hurl", {
    m = { Name = "Throw", Text = "Burning oil, 2 to 4 tiles away.", Missile = "flask", Stamina = 3, Power = [3, 4] },

    function resolve(user, other) {
        local tile = other.getTile();
        Effects.flash("burst", tile);
        Effects.sparks(tile);
        Tactical.spawnPoolEffect("scorch", tile, 0.8, 0);
        Hurl.resolve(user, other);
    }
});
