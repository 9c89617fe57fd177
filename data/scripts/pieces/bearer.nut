Bearer <- inherit("scripts/pieces/unit", {
    m = { Faction = Faction.Bearers, ID = 0, Outline = [-56, -12, 56, 112] }, // the figure with its lantern, for the pointer

    function onInit() {
        m.ID = getID();
        addSprite("base").setBrush("bearer_base");
        addSprite("ring").setBrush("selection");
        addSprite("body").setBrush(m.Brush);
        addSprite("glow").setBrush(m.Brush + "_halo");
        setSelected(false);
        addMarker("bearer_marker");
    }

    function setSelected(isSelected) {
        getSprite("ring").Visible = isSelected;
    }

    function onMovementFinish(tile) {
        Unit.onMovementFinish(tile);
        if (tile.Items.len() == 0)
            return;
        if (m.Health == m.MaxHealth)
            Effects.text("Oil spilt: full health", "note", this);
        while (tile.Items.len() > 0)
            heal(tile.Items.pop().Healing);
        tile.IsContainingItems = false;
    }

    function onHurt() {
        Effects.sparks(getTile());
    }

    // For the screen. It needs nothing of the entity, so it works for the fallen too.
    function describe() {
        local bearer = this;
        return {
            ID = m.ID,
            Name = m.Name,
            Health = [m.Health, m.MaxHealth],
            Actions = [m.Actions, m.MaxActions],
            Stamina = [m.Stamina, m.MaxStamina],
            Skills = m.Skills.map(@(skill) {
                Name = skill.m.Name, Actions = skill.m.Actions, Stamina = skill.m.Stamina,
                IsAffordable = skill.isAffordable(bearer),
            }),
        };
    }
});
