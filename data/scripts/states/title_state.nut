TitleState <- inherit("scripts/states/screen_state", {
    m = { ScreenName = "TitleScreen" },

    function play() {
        RootState.open("world");
        leave();
    }

    function openOptions() {
        RootState.open("options");
    }

    function quit() {
        leave();
    }
});
