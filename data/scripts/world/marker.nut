// Ripples on the tile that a click would send the party to.
Marker <- {
    function onInit() {
        addSprite("ring").setBrush("destination");
        setRenderCallbackEnabled(true);
        point(null);
    }

    function onRender() {
        getSprite("ring").Scale = 1.0 + 0.3 * Math.absf(Time.getVirtualTimeF() % 1.2 - 0.6);
    }

    function point(tile) {
        getSprite("ring").Visible = tile != null;
        if (tile != null)
            setPos(tile.Pos);
    }
}
