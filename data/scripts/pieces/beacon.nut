Beacon <- inherit("scripts/pieces/obstacle", {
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
