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
            markTargets(highlighter);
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

    // Red marks the foes that the armed skill can hit. A skill for friends marks its range only, and each bearer it
    // can help by an icon, so that red keeps meaning a foe.
    function markTargets(highlighter) {
        if (!m.Skill.m.IsForFriends)
            return highlighter.highlightRangeOfSkill(m.Skill, m.Bearer);
        local skill = m.Skill;
        highlighter.highlightRangeOfSkill({ m = skill.m, onVerifyTarget = @(origin, target) false }, m.Bearer);
        foreach (unit in findTargets())
            highlighter.addOverlayIcon("mend", unit.getTile(), unit.getPos().X, unit.getPos().Y + 150);
    }

    // The pieces in sight on which the armed skill can be used now.
    function findTargets() {
        local origin = m.Bearer.getTile();
        local skill = m.Skill;
        return Battle.Units.filter(@(_, unit) unit.isAlive() && !unit.isHiddenToPlayer() &&
                                              skill.onVerifyTarget(origin, unit.getTile()));
    }

    // A Title and a Text, and if a click would do anything, a Task to perform or a Bearer to select.
    function plan(tile) {
        local bearer = m.Bearer;
        local other = tile.IsOccupiedByActor && tile.IsVisibleForPlayer ? tile.getEntity() : null;
        local title = other ? format("%s  %d / %d", other.m.Name, other.m.Health, other.m.MaxHealth) : describe(tile);

        local skill = m.Skill || (other && bearer.isEnemyOf(other) && bearer.chooseSkill(tile));
        if (other && skill && skill.onVerifyTarget(bearer.getTile(), tile)) {
            local text = skill.m.Name + ": " + skill.forecast(bearer, other);
            return { Title = title, Text = text, Task = skill.use(bearer, other) };
        }
        if (m.Skill != null) {
            local prompt = findTargets().len() == 0 ? "No one in reach." : m.Skill.m.IsForFriends ?
                           "Choose a bearer marked with a green cross." : "Choose a target marked in red.";
            return { Title = m.Skill.m.Name, Text = m.Skill.m.Text + " " + prompt, Refusal = prompt };
        }
        if (other && !bearer.isEnemyOf(other))
            return { Title = title, Text = other == bearer ? "" : "Click to select", Bearer = other };
        if (other) {
            local origin = bearer.getTile();
            local usable = bearer.m.Skills.filter(@(_, skill) skill.accepts(bearer, other) && skill.reaches(origin, tile));
            if (usable.len() > 0)
                return { Title = title, Text = bearer.m.Actions < usable[0].m.Actions ?
                                                  "Too few actions left to attack" : "Too tired to attack this turn" };
        }
        return planWalk(tile, other ? 1 : 0, title);
    }

    function planWalk(goal, range, title) {
        local bearer = m.Bearer;
        if (range > 0 && bearer.getTile().getDistanceTo(goal) <= range)
            return { Title = title, Text = "Out of reach from here" };
        if (bearer.m.Actions == 0)
            return { Title = title, Text = "No actions left this turn" };
        if (!bearer.findPath(goal, range))
            return { Title = title, Text = "No way there" };

        // The flags, not IsComplete: that one counts a path to a tile with someone unseen on it as too long.
        local navigator = Tactical.getNavigator();
        local cost = navigator.getCostForPath(bearer, navigator.getLastSettings(), bearer.m.Actions, bearer.m.Stamina);
        // Walking up to a foe is all that the click does; the blow is priced once it is in reach.
        local text = (range > 0 ? "Walk up: " : "") + cost.ActionPointsRequired + " actions";
        if (cost.FatigueRequired > 0)
            text += ", " + cost.FatigueRequired + " stamina";
        if (cost.IsMissingActionPoints || cost.IsMissingFatigue)
            text += " · too far for this turn";
        else if (bearer.getTile().hasZoneOfControlOtherThan([Faction.Bearers]))
            text += " · leaving invites a blow";
        if (goal.IsContainingItems && bearer.m.Health == bearer.m.MaxHealth)
            text += " · wasted at full health";

        local result = { Title = title, Text = text, IsWalk = true };
        if (cost.Tiles > 0)
            result.Task <- bearer.walk();
        else // not a step to take: the first one is too dear, or someone unseen stands on it
            result.Refusal <- cost.IsMissingActionPoints || cost.IsMissingFatigue ? "Too far for this turn" :
                                                                                    "The way is blocked";
        return result;
    }

    function describe(tile) {
        // Scenery only: a piece, even one unseen, is never named here.
        local thing = !tile.IsEmpty && !tile.IsOccupiedByActor ? tile.getEntity() : null;
        if (thing != null && "Name" in thing.m && thing.m.Name != "")
            return thing.m.Name;
        if (tile.IsContainingItems)
            return "Healing oil";
        if (tile.IsHidingEntity)
            return "Reeds, cover from throws";
        return tile.Level > 0 ? "High ground" : Ground.Names[tile.Type];
    }
}
