// Lies over the title or a map, and stops the game's clock meanwhile.

local WindowSizes = [[1280, 720], [1600, 900], [1920, 1080], [2560, 1440]];
local VolumeChannels = { Master = -1, Music = 0, Effects = 1, Ambience = 2 };
local VideoSwitches = ["Fullscreen", "VSync", "DepthOfField"];

OptionsState <- inherit("scripts/states/screen_state", {
    m = { ScreenName = "OptionsScreen" },

    function onShow() {
        ScreenState.onShow();
        Time.setVirtualSpeed(0);
        refresh();
    }

    function onHide() {
        ScreenState.onHide();
        Time.setVirtualSpeed(1);
        Settings.save();
    }

    function onKeyHeld(key) {
        return true;
    }

    function onKeyReleased(key) {
        if (key == Key.Escape)
            leave();
        return true;
    }

    function refresh() {
        local mode = Settings.getVideoMode();
        local values = {
            HardwareCursor = UI.isCursorHardware(),
            EdgeMarkers = Settings.getGameplaySettings().ShowOrientationOverlays,
        };
        foreach (name in VideoSwitches)
            values[name] <- mode[name];
        foreach (name, channel in VolumeChannels)
            values[name] <- Settings.getSoundVolume(channel);

        local displaySizes = Settings.queryResolutions(1024, 720, 24).map(@(size) [size.Width, size.Height]);
        local fitsDisplay = @(_, size) Settings.queryResolutions(size[0], size[1], 24).len() > 0;
        m.Screen.asyncCall("update", {
            Values = values,
            Size = [mode.Width, mode.Height],
            DisplaySizes = displaySizes,
            WindowSizes = WindowSizes.filter(fitsDisplay),
        });
    }

    function setOption(name, value) {
        if (name in VolumeChannels) {
            Settings.setSoundVolume(VolumeChannels[name], value);
        } else if (name == "HardwareCursor") {
            Settings.getControlSettings().UseHardwareCursor = value;
            UI.setCursorHardware(value);
        } else if (name == "EdgeMarkers") {
            Settings.getGameplaySettings().ShowOrientationOverlays = value;
        }
    }

    // This makes a new window, so the screen collects the changes until they are applied.
    function applyVideo(choice) {
        local mode = Settings.getVideoMode();
        foreach (name, value in choice)
            mode[name] = value;
        Settings.setVideoMode(mode);
        mode = Settings.getVideoMode(); // a window that would not fit the desktop is made smaller
        logInfo(format("The picture is now %d x %d.", mode.Width, mode.Height));
        refresh();
    }

    function quit() {
        leave();
        RootState.finishChildren();
    }
});
