// A state with a screen of ui/main.html, which is on display while the state is shown.
ScreenState <- {
    m = { ScreenName = null, Screen = null },

    function onInit() {
        show();
    }

    function onShow() {
        m.Screen = UI.connect(m.ScreenName, InstanceName);
        logInfo("Showing " + m.ScreenName + ".");
    }

    function onHide() {
        if (m.Screen != null)
            UI.disconnect(m.Screen);
        m.Screen = null;
    }

    function leave() {
        hide();
        finish();
    }

    // The screen sends [method, arguments...]. It runs beside the game, so a click can arrive after it was hidden.
    function onCommand(command) {
        if (m.Screen == null)
            return;
        local method = this[command[0]];
        command[0] = this;
        method.acall(command);
    }

    function playClick() {
        Sound.play("sounds/click.wav");
    }

    // A key that is held arrives as Down in every frame, so what happens once happens on Up.
    function onKeyInput(event) {
        if (event.getState() == KeyState.Down)
            return onKeyHeld(event.getKey());
        if (event.getKey() != Key.F2)
            return onKeyReleased(event.getKey());
        Class.list();
        Class.listDependencies();
        return true;
    }

    function onKeyHeld(key) {
        return false;
    }

    function onKeyReleased(key) {
        return false;
    }
}
