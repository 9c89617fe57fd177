// Golems sleep until they see a bearer or are hurt.
Golem <- inherit("scripts/pieces/unit", {
    m = { Faction = Faction.Golems, MaxActions = 7, Sight = 4, IsAwake = false, Outline = [-48, -12, 48, 108] },

    function onInit() {
        addSprite("base").setBrush("golem_base");
        addSprite("body").setBrush(m.Brush);
        addSprite("glow").setBrush(m.Brush + "_runes");
        getSprite("body").varyBrightness(0.08);
        getSprite("glow").Saturation = 0.2;
        face(getTile().getNextTile(4));
        setVisibleInFogOfWar(false);
    }

    function onDiscovered() {
        addMarker("golem_marker");
    }

    function onActorSighted(actor) {
        if (isEnemyOf(actor))
            wake();
    }

    function onHurt() {
        local tile = getTile();
        Effects.chips(tile, isAlive() ? 7 : 26);
        if (isAlive())
            return wake();
        Effects.sound("crumble", tile);
        tile.spawnDetail("rubble");
        tile.Items.push({ Healing = 3 });
        tile.IsContainingItems = true;
    }

    function wake() {
        if (m.IsAwake)
            return;
        m.IsAwake = true;
        getSprite("glow").Saturation = 1;
        if (!isHiddenToPlayer())
            Effects.icon("alarm", getTile());
    }
});
