// Makes the ground, the obstacles and the weather of a skirmish: an islet with the beacon on a knoll.

local Width = 26;
local Height = 22;
local BeaconPlace = [16, 11];
local BearerPlaces = [[10, 11], [9, 10], [9, 11]];
local GolemPlaces = [[13, 10], [15, 11], [15, 8], [17, 10], [14, 13]];
local Priorities = { water = 0, mud = 1, moss = 2, heath = 3, paving = 4 };

Battlefield <- {
    m = { Seed = 0, Tiles = null, Beacon = null },

    function build(site) {
        m.Seed = site.Seed;
        m.Tiles = Land.create(Tactical, Width, Height);
        foreach (terrain in ["mud", "moss", "heath"])
            Land.setEdges(Tactical, terrain, terrain);

        foreach (place in BearerPlaces)
            getTile(place).Properties.set("Start", true);
        foreach (place in GolemPlaces)
            getTile(place).Properties.set("Start", true);
        m.Beacon = Tactical.spawnEntity("scripts/pieces/tower", getTile(BeaconPlace).Coords);

        foreach (tile in m.Tiles)
            decorate(tile, shape(tile));
        Tactical.calculateTacticalValuesForTerrain();
        Tactical.fillVisibility(Faction.Bearers, true); // the lie of the land is known; who waits there is not
        makeWeather(site);
    }

    function getBearerTile(index) {
        return getTile(BearerPlaces[index]);
    }

    function getGolemTile(index) {
        return getTile(GolemPlaces[index]);
    }

    // A tile beyond the shore, out of everybody's way.
    function getAside() {
        return getTile([0, 0]);
    }

    function getTile(place) {
        return Tactical.getTileSquare(place[0], place[1]);
    }

    // Sets the tile's level and type, and returns the name of its terrain.
    function shape(tile) {
        local outwardness = Land.getOutwardness(tile, Width, Height);
        local toBeacon = tile.getDistanceTo(m.Beacon.getTile());
        local elevation = Land.noise(tile, 2.4, m.Seed) + 0.05 - Math.maxf(outwardness - 0.55, 0) * 2.6;
        if (tile.Properties.has("Start") || toBeacon <= 2)
            elevation = Land.clamp(elevation, 0.45, 0.7);

        tile.Level = toBeacon <= 1 ? 2 : elevation > 0.74 || (toBeacon == 2 && tile.Y % 3 != 0) ? 1 : 0;
        tile.Type = outwardness > 0.75 ? Ground.Abyss : elevation < 0.3 ? Ground.Water :
                    elevation < 0.4 ? Ground.Mud : Ground.Firm;
        tile.IsBadTerrain = tile.Type != Ground.Firm;
        tile.Properties.set("Gloom", (outwardness - 0.62) / 0.4);

        local terrain = tile.Type == Ground.Firm ? ["moss", "heath", "paving"][tile.Level] :
                        tile.Type == Ground.Mud ? "mud" : "water";
        if (terrain == "water")
            tile.Level = 0;
        Land.paint(tile, terrain, Priorities[terrain]);
        return terrain;
    }

    function decorate(tile, terrain) {
        if (tile.Type == Ground.Abyss || terrain == "paving" || tile.Properties.has("Start"))
            return;
        local chance = Land.roll(tile, m.Seed + 1);
        local tint = Land.getTint(tile, 0.55);
        local add = @(brush) tile.spawnDetail(brush, 0, createColorRGB(tint[0], tint[1], tint[2]), 1.0);
        if (terrain == "water") {
            if (chance < 0.3)
                add("lilies");
        } else if (chance < 0.13 && tile.getDistanceTo(m.Beacon.getTile()) > 2) {
            local kinds = tile.Level > 0 ? ["menhir", "boulder"] : ["willow", "snag", "willow", "boulder"];
            tile.spawnObject("pieces/obstacle");
            tile.getEntity().become(kinds[(Land.roll(tile, m.Seed + 2) * kinds.len()).tointeger()]);
        } else if (chance < (terrain == "mud" ? 0.5 : 0.18) && tile.Level == 0) {
            tile.IsHidingEntity = true;
            add("reeds_behind");
            add("reeds_in_front");
        } else if (chance > 0.88) {
            tile.spawnDetail("glowcaps");
        } else if (chance > 0.72 && terrain != "mud") {
            add("flowers");
        }
    }

    function makeWeather(site) {
        local weather = Tactical.getWeather();
        weather.setAmbientLightingPreset(site.Lighting);

        local mist = weather.createCloudSettings();
        mist.Type = CloudType.StaticFog;
        foreach (name, range in { Clouds = [14, 14], Scale = [1.6, 2.6], Alpha = [0.12, 0.22], Velocity = [5, 12] })
            setRange(mist, name, range);
        weather.buildCloudCover(mist);

        if (site.IsRaining) {
            local rain = weather.createRainSettings();
            rain.NumSplats = 24;
            foreach (name, range in { Drops = [420, 420], Scale = [0.7, 1.2], Alpha = [0, 0.4], Velocity = [600, 800] })
                setRange(rain, name, range);
            weather.buildRain(rain);
        }
    }

    function setRange(settings, name, range) {
        settings["Min" + name] = range[0];
        settings["Max" + name] = range[1];
    }

    function illuminate(lights) {
        foreach (tile in m.Tiles) {
            local tint = Land.illuminate(tile, lights);
            if (!tile.IsEmpty && !tile.IsOccupiedByActor)
                tile.getEntity().getSprite("body").Color = createColorRGB(tint[0], tint[1], tint[2]);
        }
    }
}
