// Shaping, painting and lighting, for both maps. `map` is Tactical or Strategic.
::Land <- {
    Night = [0.50, 0.62, 0.80],
    Lamplight = [1.0, 0.98, 0.86],

    // Sizes the map and returns all its tiles.
    function create(map, width, height) {
        map.resizeScene(width, height);
        local tiles = [];
        for (local column = 0; column < width; ++column)
            for (local row = 0; row < height; ++row)
                tiles.push(map.getTileSquare(column, row));
        return tiles;
    }

    function getNeighbours(tile) {
        local neighbours = [];
        for (local direction = 0; direction < 6; ++direction)
            if (tile.hasNextTile(direction))
                neighbours.push(tile.getNextTile(direction));
        return neighbours;
    }

    // From 0 to 1, and always the same for the same arguments, so that a seed stands for one map.
    function hash(x, y, seed) {
        local value = (x * 1103 + y * 7919 + seed * 5381) % 32749;
        for (local round = 0; round < 3; ++round)
            value = (value * value + x * 31 + y * 57 + 12345) % 32749;
        return value / 32749.0;
    }

    function roll(tile, seed) {
        return hash(tile.X, tile.SquareCoords.Y, seed);
    }

    // Rolling noise from 0 to 1, with features about `size` tiles across.
    function noise(tile, size, seed) {
        local x = tile.X / size;
        local y = (tile.Y + tile.X / 2.0) / size;
        local left = x.tointeger();
        local low = y.tointeger();
        local along = @(row) Land.mix(Land.hash(left, row, seed), Land.hash(left + 1, row, seed), x - left);
        return mix(along(low), along(low + 1), y - low);
    }

    // 0 in the middle of the map, 1 on the ellipse that touches its sides.
    function getOutwardness(tile, width, height) {
        local place = createVec(2.0 * tile.X / (width - 1), (2.0 * tile.Y + tile.X) / (height - 0.5));
        return getVecDistance(place, createVec(1, 1));
    }

    // Gives the tile one of a terrain's three pictures. The higher priority laps over the lower.
    function paint(tile, terrain, priority) {
        tile.setBrush(terrain + "_" + (1 + (roll(tile, 0) * 3).tointeger()));
        tile.BlendPriority = priority;
    }

    function setEdges(map, terrain, edges) {
        local transition = createTileTransition();
        for (local direction = 0; direction < 6; ++direction)
            transition.setBrush(direction, edges + "_edge_" + direction);
        for (local variant = 1; variant <= 3; ++variant)
            map.setTransitions(terrain + "_" + variant, transition);
    }

    // Warm near one of the lights ({ Pos, Radius }), cold elsewhere, and darker by the tile's tag "Gloom".
    function illuminate(tile, lights) {
        local place = tile.Pos;
        local warmth = 0.0;
        foreach (light in lights) {
            local offset = createVec(place.X - light.Pos.X, (place.Y - light.Pos.Y) * 1.5);
            warmth = Math.maxf(warmth, 1.25 - getVecDistance(offset, vec2f()) / light.Radius * 1.25);
        }
        local tint = getTint(tile, Math.minf(warmth, 1));
        tile.setColor(tint[0], tint[1], tint[2]);
        return tint;
    }

    function getTint(tile, warmth) {
        local brightness = 1 - clamp(tile.Properties.get("Gloom") || 0, 0, 1);
        return [0, 1, 2].map(@(i) Land.mix(Land.Night[i], Land.Lamplight[i], warmth) * brightness);
    }

    function mix(from, to, share) {
        return from + (to - from) * share;
    }

    function clamp(value, low, high) {
        return value < low ? low : value > high ? high : value;
    }
}
