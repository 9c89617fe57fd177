// The first script to run. The game goes on for as long as this state has children.

include("scripts/rules");
include("scripts/tools/land");
include("scripts/skirmish/battle");
include("scripts/skirmish/effects");

RootState <- {
    function onInit() {
        logInfo("The Beacons of Korvath, on build " + GameInfo.getBuildName() + ".");
        UI.setCursor("cursor_hand");
        UI.setCursorHardware(Settings.getControlSettings().UseHardwareCursor);
        open("title");
    }

    function onMouseInput(event) {
        UI.setCursorPosition(event.getX(), event.getY());
        return false;
    }

    function open(name) {
        return add(name, "scripts/states/" + name + "_state");
    }
}
