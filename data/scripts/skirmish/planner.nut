// Works out what a click on a tile would make the selected bearer do, and shows it beforehand.
Planner <- {
    m = { Bearer = null, Skill = null },

    function select(bearer) {
        foreach (other in Battle.getSide(Faction.Bearers))
            other.setSelected(other == bearer);
        m.Bearer = bearer;
        m.Skill = null;
    }

    // An armed skill is used in place of the bearer's own choice. Arming it again, or null, puts it away.
    function arm(index) {
        local skill = index == null ? null : m.Bearer.m.Skills[index];
        m.Skill = skill != null && skill != m.Skill && skill.isAffordable(m.Bearer) ? skill : null;
    }

    function clear() {
        m.Skill = null;
        Tactical.getNavigator().clearVisualisation();
        Tactical.getHighlighter().clear();
    }

    // Returns the hint for the screen. `tile` is null while the pointer is not on the map.
    function preview(tile) {
        local navigator = Tactical.getNavigator();
        local highlighter = Tactical.getHighlighter();
        navigator.clearVisualisation();
        highlighter.clear();
        if (m.Skill != null) {
            m.Bearer.lookAround(); // ranges are shown as far as the last piece to look can see
            highlighter.highlightRangeOfSkill(m.Skill, m.Bearer);
        } else {
            highlighter.highlightZoneOfControl([Faction.Bearers]);
        }
        if (tile == null)
            return m.Skill == null ? { Title = "" } : { Title = m.Skill.m.Name, Text = m.Skill.m.Text };

        local result = plan(tile);
        if ("IsWalk" in result)
            navigator.buildVisualisation(m.Bearer, navigator.getLastSettings(), m.Bearer.m.Actions, m.Bearer.m.Stamina);
        else if ("Task" in result)
            highlighter.addOverlayIcon("pointer", tile, tile.Pos.X, tile.Pos.Y + 148);
        return { Title = result.Title, Text = result.Text };
    }

    // A Title and a Text, and if a click would do anything, a Task to perform or a Bearer to select.
    function plan(tile) {
        local other = tile.IsOccupiedByActor && tile.IsVisibleForPlayer ? tile.getEntity() : null;
        local title = other ? format("%s  %d / %d", other.m.Name, other.m.Health, other.m.MaxHealth) : describe(tile);

        local skill = m.Skill || (other && m.Bearer.isEnemyOf(other) && m.Bearer.chooseSkill(tile));
        if (other && skill && skill.onVerifyTarget(m.Bearer.getTile(), tile)) {
            local text = skill.m.Name + ": " + skill.forecast(m.Bearer, other);
            return { Title = title, Text = text, Task = skill.use(m.Bearer, other) };
        }
        if (m.Skill != null)
            return { Title = m.Skill.m.Name, Text = m.Skill.m.Text + " Choose a target marked in red." };
        if (other && !m.Bearer.isEnemyOf(other))
            return { Title = title, Text = other == m.Bearer ? "" : "Click to select", Bearer = other };
        if (other && m.Bearer.m.Skills[0].reaches(m.Bearer.getTile(), tile))
            return { Title = title, Text = "Too tired to attack this turn" };
        return planWalk(tile, other ? 1 : 0, title);
    }

    function planWalk(goal, range, title) {
        if (m.Bearer.getTile().getDistanceTo(goal) <= range || !m.Bearer.findPath(goal, range))
            return { Title = title, Text = range > 0 ? "Cannot be attacked now" : "No way there" };

        local navigator = Tactical.getNavigator();
        local cost = navigator.getCostForPath(m.Bearer, navigator.getLastSettings(), m.Bearer.m.Actions, m.Bearer.m.Stamina);
        local text = cost.ActionPointsRequired + " actions";
        if (cost.FatigueRequired > 0)
            text += ", " + cost.FatigueRequired + " stamina";
        if (!cost.IsComplete)
            text += " · too far for this turn";
        else if (m.Bearer.getTile().hasZoneOfControlOtherThan([Faction.Bearers]))
            text += " · leaving invites a blow";

        local result = { Title = title, Text = text, IsWalk = true };
        if (cost.Tiles > 0)
            result.Task <- m.Bearer.walk();
        return result;
    }

    function describe(tile) {
        if (tile.IsContainingItems)
            return "Healing oil";
        if (tile.IsHidingEntity)
            return "Reeds, cover from throws";
        return tile.Level > 0 ? "High ground" : Ground.Names[tile.Type];
    }
}
