// An entity without movement callbacks is scenery: it takes up a tile and nothing more.
local Names = { boulder = "Boulder", menhir = "Standing stone", snag = "Dead tree", willow = "Willow",
                beacon = "Beacon tower" };

Obstacle <- {
    m = { Name = "" },

    function become(brush) {
        m.Name = brush in Names ? Names[brush] : "";
        local body = addSprite("body");
        body.setBrush(brush);
        body.setHorizontalFlipping(brush == "snag" && Math.rand(0, 1) == 1);
        if (brush == "boulder")
            return;
        setBlockSight(true);
        setSpriteOcclusion("body", 1, 1, -1); // turns translucent when someone stands behind it
    }
}
