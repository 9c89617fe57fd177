Party <- {
    function onInit() {
        // Sprites are drawn in the order of their place in the stack: these come after a beacon's.
        addSprite("base").setBrush("bearer_base");
        addSprite("body").setBrush("party");
        addSprite("halo").setBrush("party_halo");
    }

    // A task: one hop.
    function stepTo(tile, seconds) {
        local from = getPos();
        local to = tile.Pos;
        local start = Time.getVirtualTimeF();
        foreach (id in ["body", "halo"])
            if (to.X != from.X)
                getSprite(id).setHorizontalFlipping(to.X < from.X);

        for (local share = 0.0; share < 1; ) {
            yield;
            share = Math.minf((Time.getVirtualTimeF() - start) / seconds, 1);
            setPos(createVec(Land.mix(from.X, to.X, share), Land.mix(from.Y, to.Y, share)));
            setSpriteOffset("body", createVec(0, 40 * share * (1 - share)));
        }
        Sound.play("sounds/step.wav", 0.5, to);
    }
}
