// The party crosses the marsh from beacon to beacon.
WorldState <- inherit("scripts/states/map_state", {
    m = { ScreenName = "WorldScreen", World = null, Party = null, Marker = null, Beacons = [], Contested = null },

    function onInit() {
        MapState.onInit();
        m.Map = Strategic;
        m.World = new("scripts/world/world_map");
        local sites = IO.enumerateFiles("scripts/sites").map(@(script) new(script));
        sites.sort(@(a, b) a.Golems.len() <=> b.Golems.len());
        m.World.build(sites);

        foreach (site in sites) {
            m.Beacons.push(Strategic.spawnEntity("scripts/world/beacon", 0, 0));
            m.Beacons.top().place(site);
        }
        m.Marker = Strategic.spawnEntity("scripts/world/marker", 0, 0);
        m.Party = Strategic.spawnEntity("scripts/world/party", 0, 0);
        m.Party.setPos(m.World.getCamp().Pos);
        Strategic.getCamera().setPos(m.Party.getPos());
    }

    function onShow() {
        MapState.onShow();
        m.Marker.point(null); // nothing is hovered until the pointer moves again
        Music.crossfade("music/world.music", 2000);
        Sound.playAtmosphere("sounds/marsh.ogg", 2.0);
        illuminate();
        m.Screen.asyncCall("update", m.Beacons.map(@(beacon) beacon.describe()));
    }

    function onSiblingSentMessage(sender, outcome) {
        if (outcome == "victory")
            m.Contested.light();
        show();
    }

    function onHoverChanged() {
        local route = m.Hovered && m.World.findRoute(m.Party.getTile(), m.Hovered);
        m.Marker.point(route && m.Hovered);
        if (m.Hovered == null)
            return showHint("");
        local beacon = m.Hovered.Properties.get("Beacon");
        if (beacon != null)
            return showHint(beacon.m.Site.Name, beacon.describe().Status);
        showHint(m.World.getTerrain(m.Hovered).Name, route == null ? "No way through" : "");
    }

    function getFigures() {
        return m.Beacons;
    }

    function onTileClicked(tile) {
        local route = m.World.findRoute(m.Party.getTile(), tile);
        if (route != null)
            m.Tasks.start(travel(route, tile.Properties.get("Beacon")));
    }

    function goToBeacon(index) {
        onTileClicked(m.Beacons[index].getTile());
    }

    function travel(route, beacon) {
        if (beacon != null)
            route.pop();
        foreach (tile in route) {
            if (!Strategic.getCamera().isInsideScreen(tile.Pos))
                Strategic.getCamera().moveToTile(tile);
            yield m.Party.stepTo(tile, m.World.getTerrain(tile).Seconds);
            illuminate();
        }
        if (beacon != null && !beacon.m.IsLit) {
            yield 200;
            m.Contested = beacon;
            hide();
            RootState.open("skirmish").begin(beacon.m.Site);
        }
    }

    function illuminate() {
        local lights = [{ Pos = m.Party.getPos(), Radius = 620 }];
        foreach (beacon in m.Beacons)
            if (beacon.m.IsLit)
                lights.push({ Pos = beacon.getPos(), Radius = 1100 });
        foreach (tile in m.World.m.Tiles)
            Land.illuminate(tile, lights);
    }
});
