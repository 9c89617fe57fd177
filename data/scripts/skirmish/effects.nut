::Effects <- {
    function sparks(tile, height = 50, count = 18) {
        burst("spark", tile, height, count, 150, 60);
    }

    function chips(tile, count) {
        burst("chip", tile, 50, count, 130, -260);
    }

    function dust(tile) {
        burst("dust", tile, 30, 14, 60, 20);
    }

    // Particles fly apart at up to `speed`, then slow down, fade and drift upwards by `lift`.
    function burst(brush, tile, height, count, speed, lift) {
        local fresh = {
            LifeTimeMin = 0.4, LifeTimeMax = 0.9,
            ScaleMin = 0.7, ScaleMax = 1.4,
            DirectionMin = createVec(-speed, -speed / 2), DirectionMax = createVec(speed, speed),
            VelocityMin = 1, VelocityMax = 1,
            TorqueMin = -120, TorqueMax = 120,
        };
        local spent = {
            LifeTimeMin = 0.01, LifeTimeMax = 0.01,
            ColorMin = createColor("ffffff00"), ColorMax = createColor("ffffff00"),
            ForceMin = createVec(0, lift), ForceMax = createVec(0, lift),
        };
        Tactical.spawnParticleEffect([brush], tile, 0, count, count, 300, [fresh, spent], createVec(0, height));
    }

    function flash(brush, tile) {
        Tactical.spawnSpriteEffect(brush, tile, 0, 50, 1, 1, 60, 260);
    }

    function slash(tile) {
        Tactical.spawnAttackEffect("slash", tile, -12, 66, 0, 90, 180, createVec(160, -160), 120, createVec(30, -30));
    }

    // Flies the brush from one tile to the other, slowly enough to be followed, and returns the flight's
    // milliseconds. The map's own projectile is quick and fades on its last 200 pixels, which on a throw of a few
    // tiles is most of the way.
    function missile(brush, from, to) {
        local way = createVec(to.Pos.X - from.Pos.X, to.Pos.Y - from.Pos.Y);
        local seconds = Math.minf(Math.maxf(getVecDistance(way, vec2f()) / 720, 0.3), 0.6);
        local velocity = createVec(way.X / seconds * (Tactical.getCamera().IsFlipped ? -1 : 1), way.Y / seconds);
        local flight = Math.round(seconds * 1000);
        Tactical.spawnIconEffect(brush, from, 0, 70, 1, 0, flight, 60, velocity);
        return flight;
    }

    function icon(brush, tile) {
        Tactical.spawnIconEffect(brush, tile, 0, 90, 1, 80, 450, 350, createVec(0, 45));
    }

    // `style` is a class of ui/style.css. Notes float higher than numbers, so that both can be read at once.
    function text(words, style, unit) {
        textAt(words, style, unit.getPos());
    }

    function textAt(words, style, place) {
        local height = style == "note" ? 130 : 80;
        local pixel = Tactical.getCamera().worldToScreen(createVec(place.X, place.Y + height));
        Battle.Screen.asyncCall("float", { Text = words, Style = style, X = pixel.X, Y = pixel.Y });
    }

    function sound(name, tile) {
        Sound.play("sounds/" + name + ".wav", 1.0, tile.Pos);
    }
}
