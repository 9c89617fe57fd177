// What the world and a skirmish share: drawing, the camera, the tile under the pointer and a running task.

local PanSpeed = 900.0; // pixels a second
local PanDirections = {
    [Key.A] = [-1, 0], [Key.ArrowLeft] = [-1, 0],
    [Key.D] = [1, 0], [Key.ArrowRight] = [1, 0],
    [Key.W] = [0, 1], [Key.ArrowUp] = [0, 1],
    [Key.S] = [0, -1], [Key.ArrowDown] = [0, -1],
};
local ZoomStep = 0.2;
local MaxZoom = 2.0;

MapState <- inherit("scripts/states/screen_state", {
    m = { Map = null, Tasks = null, Zoom = 1.0, IsDragging = false, DragFrom = null, Hovered = null },

    function create() {
        m.Tasks = new("scripts/tools/task_runner");
    }

    function onShow() {
        ScreenState.onShow();
        m.Map.setVisible(true);
        m.Hovered = null;
        m.IsDragging = false;
    }

    function onHide() {
        ScreenState.onHide();
        m.Map.setVisible(false);
        Sound.stopAtmosphere();
    }

    function onFinish() {
        m.Map.clearScene();
    }

    function onUpdate() {
        local camera = m.Map.getCamera();
        if (Math.absf(m.Zoom - camera.Zoom) > 0.005)
            camera.Zoom = Land.mix(camera.Zoom, m.Zoom, Math.minf(Time.getDelta() * 12, 1));
        else if (camera.Zoom != m.Zoom)
            camera.Zoom = m.Zoom;

        m.Map.update();
        updateScene();
        m.Tasks.update();
        if (m.Screen != null) {
            local pointer = UI.getCursorPosition();
            hover(UI.isMouseOver() ? null : getTileAt(pointer.X, pointer.Y));
        }
    }

    function onRender() {
        renderScene();
    }

    function onMouseInput(event) {
        local camera = m.Map.getCamera();
        switch (event.getState()) {
        case MouseState.Down:
            if (event.getID() == Mouse.LeftButton)
                onTileClicked(getTileAt(event.getX(), event.getY()));
            m.IsDragging = event.getID() != Mouse.LeftButton;
            m.DragFrom = camera.screenToWorld(event.getX(), event.getY());
            return true;
        case MouseState.Moved:
            if (UI.isMouseOver())
                m.IsDragging = false; // the screen would swallow the release
            if (m.IsDragging) {
                local point = camera.screenToWorld(event.getX(), event.getY());
                pan(m.DragFrom.X - point.X, m.DragFrom.Y - point.Y);
            }
            return false;
        case MouseState.Up:
            m.IsDragging = false;
            return true;
        default:
            m.Zoom = Land.clamp(m.Zoom + (event.getState() == MouseState.WheelUp ? -ZoomStep : ZoomStep), 1.0, MaxZoom);
            return true;
        }
    }

    function onKeyHeld(key) {
        if (!(key in PanDirections))
            return false;
        local distance = PanSpeed * Time.getDelta() * m.Zoom;
        pan(PanDirections[key][0] * distance, PanDirections[key][1] * distance);
        return true;
    }

    function onKeyReleased(key) {
        if (key == Key.Escape)
            openOptions();
        return key == Key.Escape;
    }

    function openOptions() {
        RootState.open("options");
    }

    function pan(x, y) {
        m.Map.getCamera().move(Math.round(x), Math.round(y)); // whole pixels keep the picture sharp
    }

    function getTileAt(x, y) {
        return m.Map.getTile(m.Map.screenToTile(x, y));
    }

    function hover(tile) {
        if ((tile && tile.ID) == (m.Hovered && m.Hovered.ID))
            return;
        m.Hovered = tile;
        onHoverChanged();
    }

    function showHint(title, text = "") {
        m.Screen.asyncCall("showHint", { Title = title, Text = text });
    }
});
