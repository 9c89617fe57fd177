// The tower on the knoll of a skirmish: an obstacle like any other, until a victory lights it. Class names are
// the files' names and must not repeat, so it is not called a beacon like the world map's.
Tower <- inherit("scripts/pieces/obstacle", {
    function onInit() {
        become("beacon");
    }

    // The battle is over: nobody needs to be seen behind the tower any more, and a flame over a translucent tower
    // would float. Left translucent, it would stay so for good once a golem has fallen behind it, as its oil counts.
    function light() {
        setSpriteOcclusion("body", 0, 0, 0);
        getSprite("body").Alpha = 255;
        local fire = addSprite("fire");
        fire.setBrush("beacon_fire");
        fire.Alpha = 0;
        fire.fadeIn(600);
        Effects.sparks(getTile(), 130, 60);
        Effects.sound("beacon", getTile());
    }
});
