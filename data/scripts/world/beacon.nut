// A site on the world map: its tower, and the sign of who holds it.
Beacon <- {
    m = { Site = null, IsLit = false, Outline = [-46, -24, 46, 150] }, // the tower, for the pointer

    function place(site) {
        local tile = Strategic.getTileSquare(site.Place[0], site.Place[1]);
        tile.Properties.set("Beacon", weakref());
        m.Site = site;
        setPos(tile.Pos);
        addSprite("tower").setBrush("beacon");
        addSprite("sign").setBrush("golem_marker");
        setSpriteOffset("sign", createVec(0, 140));
    }

    function light() {
        m.IsLit = true;
        getSprite("sign").setBrush("beacon_fire");
        setSpriteOffset("sign", vec2f());
    }

    function describe() {
        local status = m.IsLit ? "Burning again" : "Held by " + m.Site.Golems.len() + " golems";
        return { Name = m.Site.Name, Status = status, IsLit = m.IsLit };
    }
}
