"use strict";

function setText(id, text) {
    const element = document.getElementById(id);
    if (element.textContent !== text) // every change costs a repaint, and the frame rate arrives in every frame
        element.textContent = text;
}

// The keyboard belongs to the game: nothing on the page may take the focus, or act on Space and Tab.
document.addEventListener("keydown", event => event.preventDefault());
document.addEventListener("focusin", event => event.target.blur());

const skirmish = new SkirmishScreen();

// Registering a "RootScreen" starts scripts/root_state.nut.
UI.registerScreens([
    {
        name: "RootScreen",
        instance: { show() { document.body.hidden = false; } },
        modules: [
            { name: "FPSModule", module: { setFPS: fps => setText("fps", `${fps} fps`) } },
            { name: "VersionModule", module: { setVersion: version => setText("version", version) } },
        ],
    },
    { name: "TitleScreen", instance: new GameScreen("title"), modules: [] },
    { name: "OptionsScreen", instance: new OptionsScreen(), modules: [] },
    { name: "WorldScreen", instance: new WorldScreen(), modules: [] },
    { name: "SkirmishScreen", instance: skirmish, modules: [{ name: "Panel", module: new Panel(skirmish) }] },
]);
