// Who is on the field of the current skirmish, and what they see.
::Battle <- {
    Field = null,
    Units = [],
    Screen = null, // for the numbers that float up from a piece

    function begin(site) {
        Field = new("scripts/skirmish/battlefield");
        Field.build(site);
        foreach (i, kind in ["warden", "slinger", "lamplighter"])
            Units.push(Tactical.spawnEntity("scripts/pieces/" + kind, Field.getBearerTile(i).Coords));
        foreach (i, kind in site.Golems)
            Units.push(Tactical.spawnEntity("scripts/pieces/" + kind, Field.getGolemTile(i).Coords));
        updateSight();
    }

    function end() {
        Field = Screen = null;
        Units = [];
    }

    // Those of a faction who are still standing.
    function getSide(faction) {
        return Units.filter(@(_, unit) unit.m.Faction == faction && unit.isAlive());
    }

    function isDecided() {
        return getSide(Faction.Bearers).len() == 0 || getSide(Faction.Golems).len() == 0;
    }

    function updateSight() {
        Tactical.clearVisibility();
        foreach (unit in Units)
            if (unit.isAlive())
                unit.lookAround();
        Field.illuminate(getSide(Faction.Bearers).map(@(bearer) { Pos = bearer.getTile().Pos, Radius = 640 }));
    }

    // A task.
    function lightBeacon() {
        local beacon = Field.m.Beacon;
        Tactical.getCamera().moveTo(beacon);
        yield 700;
        Tactical.fillVisibility(Faction.Bearers, true);
        beacon.light();
        for (local radius = 200; radius <= 1800; radius += 80) {
            Field.illuminate([{ Pos = beacon.getPos(), Radius = radius }]);
            yield 50;
        }
    }
}
