// Whatever moves and fights. A kind of piece inherits from bearer or golem and states how it differs in its `m`.

local Figure = ["body", "glow"]; // the sprites that turn and lunge together

Unit <- {
    m = {
        Name = "", Brush = "", Faction = 0, Skills = [],
        MaxHealth = 10, MaxActions = 8, MaxStamina = 10, Recovery = 4, Sight = 5,
        Health = 0, Actions = 0, Stamina = 0,
    },

    function onAfterInit() {
        m.Skills = m.Skills.map(@(name) new("scripts/skills/" + name));
        m.Health = m.MaxHealth;
        m.Stamina = m.MaxStamina;
        setFaction(m.Faction);
        setPreventOcclusion(true);
        createOverlay();
        getTile().addZoneOfControl(m.Faction);
        beginTurn();
    }

    function isAlive() {
        return m.Health > 0;
    }

    function isEnemyOf(other) {
        return other.m.Faction != m.Faction;
    }

    function beginTurn() {
        m.Actions = m.MaxActions;
        m.Stamina = Math.min(m.Stamina + m.Recovery, m.MaxStamina);
        updateOverlay();
    }

    function spend(actions, stamina) {
        m.Actions -= actions;
        m.Stamina -= stamina;
        updateOverlay();
    }

    function lookAround() {
        updateVisibility(getTile(), m.Sight, m.Faction);
    }

    // The first skill that can be used on the tile right now, or null.
    function chooseSkill(target) {
        foreach (skill in m.Skills)
            if (skill.isAffordable(this) && skill.onVerifyTarget(getTile(), target))
                return skill;
        return null;
    }

    // Leaves a path to within `range` tiles of the goal in the navigator.
    function findPath(goal, range) {
        local navigator = Tactical.getNavigator();
        local settings = navigator.createSettings();
        settings.ActionPointCosts = Ground.ActionCosts;
        settings.FatigueCosts = Ground.StaminaCosts;
        settings.ActionPointCostPerLevel = Ground.ClimbCost;
        settings.FatigueCostPerLevel = Ground.ClimbCost;
        settings.Faction = m.Faction;
        settings.AlliedFactions = [m.Faction];
        settings.AllowZoneOfControlPassing = false;
        return navigator.findPath(getTile(), goal, settings, range);
    }

    // A task: follows the navigator's path as far as this turn allows.
    function walk() {
        while (isAlive() && Tactical.getNavigator().travel(this, m.Actions, m.Stamina))
            yield;
    }

    function onMovementStep(tile, levels) {
        local climb = Math.abs(levels) * Ground.ClimbCost;
        spend(Ground.ActionCosts[tile.Type] + climb, Ground.StaminaCosts[tile.Type] + climb);
        face(tile);
        return true;
    }

    function onMovementStart(tile) {
        tile.removeZoneOfControl(m.Faction);
    }

    function onMovementFinish(tile) {
        logDebug(format("%s moves to %d, %d.", m.Name, tile.SquareCoords.X, tile.SquareCoords.Y));
        tile.addZoneOfControl(m.Faction);
        Effects.sound("step", tile);
        updateOverlay();
        Battle.updateSight();
    }

    // Whoever steps next to an enemy stops there...
    function onMovementInZoneOfControl(mover, isEntering) {
        return isEnemyOf(mover);
    }

    // ...and is struck at when leaving. A hit ends the move.
    function onAttackOfOpportunity(mover, isArriving) {
        if (isArriving || !isEnemyOf(mover))
            return false;
        Effects.slash(mover.getTile());
        return new("scripts/skills/strike").resolve(this, mover);
    }

    function suffer(damage, attacker) {
        m.Health = Math.max(m.Health - damage, 0);
        Effects.text("−" + damage, "harm", this);
        Effects.sound("hit", getTile());
        onHurt();
        if (isAlive()) {
            Tactical.getShaker().shake(this, attacker.getTile(), ShakeType.KnockBack, color(), createColor("#fff0d0"),
                                       0.8, 1.0, ["body"], 1.0);
            return updateOverlay();
        }
        logInfo(m.Name + " falls.");
        getTile().removeZoneOfControl(m.Faction);
        Effects.dust(getTile());
        die();
        Battle.updateSight();
    }

    function dodge(attacker) {
        Tactical.getShaker().shake(this, attacker.getTile(), ShakeType.Dodge);
        Effects.text("Miss", "miss", this);
    }

    function heal(amount) {
        amount = Math.min(amount, m.MaxHealth - m.Health);
        m.Health += amount;
        Tactical.getShaker().shake(this, getTile(), ShakeType.Jump);
        Effects.icon("mend", getTile());
        Effects.text("+" + amount, "heal", this);
        updateOverlay();
    }

    function face(tile) {
        if (tile.X != getTile().X)
            foreach (id in Figure)
                getSprite(id).setHorizontalFlipping(tile.X < getTile().X);
    }

    // A task: a quick step towards another piece and back.
    function lunge(other) {
        local scale = 26 / getVecDistance(getPos(), other.getPos());
        local reach = createVec((other.getPos().X - getPos().X) * scale, (other.getPos().Y - getPos().Y) * scale);
        foreach (leg in [[vec2f(), reach], [reach, vec2f()]]) {
            local start = Time.getVirtualTimeF();
            for (local isDone = false; !isDone; ) {
                yield;
                foreach (id in Figure)
                    isDone = moveSpriteOffset(id, leg[0], leg[1], 0.09, start);
            }
        }
    }

    function updateOverlay() {
        setOverlayValues(1.0 * m.Actions / m.MaxActions, 1.0 * m.Stamina / m.MaxStamina, 1.0 * m.Health / m.MaxHealth);
        setOverlayIcons(getTile().IsHidingEntity ? ["icon_hidden"] : getTile().Level > 0 ? ["icon_high_ground"] : []);
    }

    // Shows at the edge of the screen where the piece is while it is out of view.
    function addMarker(brush) {
        Tactical.getCamera().addEntityOverlay({ entity = this, image = brush });
    }
}
