// The island of the marsh, and the ways across it.

local Width = 34;
local Height = 28;
local Seed = 12;
local Camp = [14, 12];

// A tile's Type is its index here. Crossing takes `Seconds`; without them there is no way.
local Terrains = [
    { Name = "Open water", Brush = "world_deep", Below = 0.16, Priority = 0 },
    { Name = "Shallows", Brush = "world_shallows", Below = 0.36, Priority = 1, Edges = "world_shallows", Seconds = 0.5 },
    { Name = "Fen", Brush = "world_fen", Below = 0.52, Priority = 2, Edges = "world_fen", Seconds = 0.35 },
    { Name = "Heath", Brush = "world_heath", Below = 0.63, Priority = 3, Edges = "world_heath", Seconds = 0.25 },
    { Name = "Alder wood", Brush = "world_wood", Below = 0.76, Priority = 3, Edges = "world_heath", Seconds = 0.4 },
    { Name = "Crags", Brush = "world_crags", Below = 9.0, Priority = 3, Edges = "world_heath" },
];
local Heath = 3;

WorldMap <- {
    m = { Tiles = null },

    function build(sites) {
        m.Tiles = Land.create(Strategic, Width, Height);
        foreach (terrain in Terrains)
            if ("Edges" in terrain)
                Land.setEdges(Strategic, terrain.Brush, terrain.Edges);

        foreach (tile in m.Tiles) {
            local outwardness = Land.getOutwardness(tile, Width, Height);
            local elevation = 0.75 * Land.noise(tile, 3.3, Seed) + 0.25 * Land.noise(tile, 1.6, Seed + 1);
            elevation += 0.04 - Math.maxf(outwardness - 0.6, 0) * 1.8;
            while (elevation > Terrains[tile.Type].Below)
                ++tile.Type;
            tile.Properties.set("Gloom", (outwardness - 0.8) * 0.9);
        }
        getCamp().Type = Heath;
        foreach (site in sites)
            Strategic.getTileSquare(site.Place[0], site.Place[1]).Type = Heath;

        foreach (tile in m.Tiles) {
            // Edges are drawn over the tile that they come from, and would cut off its treetops and peaks.
            if (tile.Type > Heath && Land.getNeighbours(tile).filter(@(_, next) next.Type < Heath - 1).len() > 0)
                tile.Type = Heath;
            Land.paint(tile, getTerrain(tile).Brush, getTerrain(tile).Priority);
        }
    }

    function getCamp() {
        return Strategic.getTileSquare(Camp[0], Camp[1]);
    }

    function getTerrain(tile) {
        return Terrains[tile.Type];
    }

    // The tiles after `start` up to `goal`, by the fewest steps; null when there is no way.
    function findRoute(start, goal) {
        if (!("Seconds" in getTerrain(goal)))
            return null;
        local onward = { [goal.ID] = null };
        local queue = [goal];
        for (local i = 0; i < queue.len() && !(start.ID in onward); ++i) {
            foreach (tile in Land.getNeighbours(queue[i])) {
                if (!(tile.ID in onward) && "Seconds" in getTerrain(tile) && !tile.Properties.has("Beacon")) {
                    onward[tile.ID] <- queue[i];
                    queue.push(tile);
                }
            }
        }
        if (!(start.ID in onward))
            return null;
        local route = [];
        for (local tile = onward[start.ID]; tile != null; tile = onward[tile.ID])
            route.push(tile);
        return route;
    }
}
