// An entity without movement callbacks is scenery: it takes up a tile and nothing more.
Obstacle <- {
    function become(brush) {
        local body = addSprite("body");
        body.setBrush(brush);
        body.setHorizontalFlipping(brush == "snag" && Math.rand(0, 1) == 1);
        if (brush == "boulder")
            return;
        setBlockSight(true);
        setSpriteOcclusion("body", 1, 1, -1); // turns translucent when someone stands behind it
    }
}
