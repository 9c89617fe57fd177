// Whatever moves and fights. A kind of piece inherits from bearer or golem and states how it differs in its `m`.

local Figure = ["body", "glow"]; // the sprites that turn and lunge together

Unit <- {
    m = {
        Name = "", Brush = "", Faction = 0, Skills = [],
        MaxHealth = 10, MaxActions = 8, MaxStamina = 10, Recovery = 4, Sight = 5,
        Health = 0, Actions = 0, Stamina = 0,
        Due = [0, 0], // actions and stamina of the steps agreed to, paid once the move begins
        IsBlocked = false, // whether the last move stopped in front of someone unseen
        Marker = null, IsMarked = false, // the brush of its marker at the screen's edge, and whether that is on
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

    // Leaves a path to within `range` tiles of the goal in the navigator. For a bearer's path the golems that the
    // player cannot see are lifted off the field, so that neither the way shown nor its cost gives them away; walking
    // it runs into them all the same.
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
        if (m.Faction != Faction.Bearers)
            return navigator.findPath(getTile(), goal, settings, range);

        local unseen = Battle.getSide(Faction.Golems).filter(@(_, golem) golem.isHiddenToPlayer());
        local places = unseen.map(@(golem) golem.getTile());
        foreach (golem in unseen) {
            golem.getTile().removeZoneOfControl(golem.m.Faction);
            golem.setTile(Battle.Field.getAside());
        }
        local isFound = false;
        local failure = null;
        try {
            isFound = navigator.findPath(getTile(), goal, settings, range);
        } catch (error) {
            failure = error;
        }
        foreach (i, golem in unseen) {
            golem.setTile(places[i]);
            places[i].addZoneOfControl(golem.m.Faction);
        }
        if (failure != null)
            throw failure;
        return isFound;
    }

    // A task: follows the navigator's path as far as this turn allows. A blow at the first step calls the move off,
    // and then nothing is paid for it.
    function walk() {
        local start = getTile();
        m.Due = [0, 0];
        m.IsBlocked = false;
        while (isAlive() && Tactical.getNavigator().travel(this, m.Actions, m.Stamina))
            yield;
        if (m.Due[0] != 0 || m.Due[1] != 0) {
            m.Due = [0, 0];
            logInfo(m.Name + " is held back.");
            if (isAlive())
                Effects.text("Held back", "note", this);
        } else if (m.Faction != Faction.Bearers || !isAlive()) {
            return; // a golem's walk tells nothing of where it is
        } else if (m.IsBlocked) {
            // Only where the walker stopped, which is all that bumping into someone shows.
            logInfo(m.Name + " finds the way blocked.");
            Effects.text("The way is blocked", "note", this);
        } else if (getTile().isSameTileAs(start)) {
            logInfo(m.Name + " cannot move there now.");
            Effects.text("Cannot move there now", "note", this);
        }
    }

    // Steps are agreed to before the move begins, and a move can still be called off then. A path leads across
    // friends, whom the mover hops over, and onto no one else but the unseen.
    function onMovementStep(tile, levels) {
        if (!tile.IsEmpty && !(tile.IsOccupiedByActor && !isEnemyOf(tile.getEntity()))) {
            m.IsBlocked = true;
            return false; // someone unseen stands there: the move ends in front of them
        }
        local climb = Math.abs(levels) * Ground.ClimbCost;
        m.Due = [m.Due[0] + Ground.ActionCosts[tile.Type] + climb, m.Due[1] + Ground.StaminaCosts[tile.Type] + climb];
        face(tile);
        return true;
    }

    function onMovementStart(tile) {
        spend(m.Due[0], m.Due[1]);
        m.Due = [0, 0];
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
        showMarker(false);
        m.Marker = null;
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
        if (amount == 0)
            return;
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
        m.Marker = brush;
        showMarker(true);
    }

    // The camera goes by the tile's centre alone, and would put the marker of a tall figure whose tile has just
    // left the view right on top of what still shows of it: so the marker is off while any of the figure shows.
    function updateMarker(window) {
        if (m.Marker == null)
            return;
        local view = getView(window);
        local centre = getTile().Pos;
        local isTileInView = view.Left < centre.X && centre.X < view.Right &&
                             view.Bottom < centre.Y && centre.Y < view.Top;
        local place = getPos();
        local isFigureInView = view.Left < place.X + m.Outline[2] && place.X + m.Outline[0] < view.Right &&
                               view.Bottom < place.Y + m.Outline[3] && place.Y + m.Outline[1] < view.Top;
        showMarker(isTileInView || !isFigureInView);
    }

    // What the camera shows, in world pixels and as exactly as the camera itself tells what is off screen: a point
    // on the edge is out of view. Pixels on the screen would not do, as they are cut to whole ones towards zero.
    function getView(window) {
        local camera = Tactical.getCamera();
        local middle = camera.screenToWorld(window.Width / 2, window.Height - window.Height / 2);
        local halfWidth = Math.round(window.Width * camera.Zoom) / 2.0;
        local halfHeight = Math.round(window.Height * camera.Zoom) / 2.0;
        return { Left = middle.X - halfWidth, Right = middle.X + halfWidth,
                 Bottom = middle.Y - halfHeight, Top = middle.Y + halfHeight };
    }

    function showMarker(isShown) {
        if (m.Marker == null || isShown == m.IsMarked)
            return;
        m.IsMarked = isShown;
        if (isShown)
            Tactical.getCamera().addEntityOverlay({ entity = this, image = m.Marker });
        else
            Tactical.getCamera().removeEntityOverlay(this);
    }
}
