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

    // The tile of the figure drawn at the window pixel, if there is one, else the ground's. The map finds only
    // ground, and a tall figure covers the tiles behind its own.
    function getTileAt(x, y) {
        local figure = findFigureAt(x, y);
        return figure ? figure.getTile() : m.Map.getTile(m.Map.screenToTile(x, y));
    }

    // Entities whose pictures can be pointed at, each with an `Outline` in its `m`: the box [left, bottom, right, top]
    // that the picture fills, in world pixels from the entity's position.
    function getFigures() {
        return [];
    }

    // Of the figures under the pixel, the one drawn in front: the one whose foot is lowest on the screen.
    function findFigureAt(x, y) {
        local camera = m.Map.getCamera();
        local found = null;
        local foundFoot = 0;
        foreach (figure in getFigures()) {
            local place = figure.getPos();
            local box = figure.m.Outline;
            local foot = camera.worldToScreen(createVec(place.X + box[0], place.Y + box[1]));
            local head = camera.worldToScreen(createVec(place.X + box[2], place.Y + box[3]));
            local isInside = x >= Math.min(foot.X, head.X) && x <= Math.max(foot.X, head.X) &&
                             y >= Math.min(foot.Y, head.Y) && y <= Math.max(foot.Y, head.Y);
            if (isInside && (found == null || Math.max(foot.Y, head.Y) > foundFoot)) {
                found = figure;
                foundFoot = Math.max(foot.Y, head.Y);
            }
        }
        return found;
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
