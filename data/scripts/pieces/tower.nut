// The tower on the knoll of a skirmish: an obstacle like any other, until a victory lights it. Class names are
// the files' names and must not repeat, so it is not called a beacon like the world map's.
Tower <- inherit("scripts/pieces/obstacle", {
    function onInit() {
        become("beacon");
    }

    function light() {
        local fire = addSprite("fire");
        fire.setBrush("beacon_fire");
        fire.Alpha = 0;
        fire.fadeIn(600);
        Effects.sparks(getTile(), 130, 60);
        Effects.sound("beacon", getTile());
    }
});
