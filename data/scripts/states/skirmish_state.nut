// The fight for one beacon: the player's orders, the turns, and the end. It tells the world its outcome.
SkirmishState <- inherit("scripts/states/map_state", {
    m = {
        ScreenName = "SkirmishScreen", Site = null, Panel = null, Planner = null, Opponent = null, Round = 0,
        Outcome = null, ShownMarkers = null,
    },

    function begin(site) {
        m.Map = Tactical;
        m.Site = site;
        m.Planner = new("scripts/skirmish/planner");
        m.Opponent = new("scripts/skirmish/opponent"); // a running generator does not keep its `this` alive
        Battle.begin(site);
        Settings.getTempGameplaySettings().ShowOverlayStats = true;

        local from = Battle.Field.getBearerTile(0).Pos;
        local to = Battle.Field.m.Beacon.getPos();
        Tactical.getCamera().Level = Ground.TopLevel;
        Tactical.getCamera().setPos(Math.round(Land.mix(from.X, to.X, 0.4)), from.Y);
    }

    function onShow() {
        MapState.onShow();
        Battle.Screen = m.Screen;
        m.Panel = m.Screen.connectToModule("Panel", describeBearers());
        Music.crossfade("music/battle.music", 1500);
        Sound.playAtmosphere(m.Site.IsRaining ? "sounds/rain.ogg" : "sounds/marsh.ogg", 3.0);
        beginRound();
    }

    function onFinish() {
        Battle.end();
        MapState.onFinish();
    }

    function onRender() {
        MapState.onRender();
        showMarkers();
    }

    // The screen draws the markers, where the camera places them, so that those that would cover each other can
    // be set apart. Like the camera's own drawing, it draws none while the options turn them off.
    function showMarkers() {
        local window = Settings.getVideoMode();
        local isShowing = Settings.getGameplaySettings().ShowOrientationOverlays;
        local kinds = {};
        foreach (unit in Battle.Units) {
            if (unit.isAlive()) {
                unit.updateMarker(window);
                kinds[unit.getID()] <- unit.m.Faction == Faction.Bearers ? "bearer" : "golem";
            }
        }
        local markers = [];
        local shown = "";
        foreach (overlay in Tactical.getCamera().queryEntityOverlays()) {
            if (isShowing && overlay.visible && overlay.id in kinds) {
                markers.push({ Kind = kinds[overlay.id], X = overlay.x, Y = overlay.y - overlay.yOffset });
                shown += format("%s %d %d;", kinds[overlay.id], overlay.x, overlay.y - overlay.yOffset);
            }
        }
        if (shown != m.ShownMarkers)
            m.Screen.asyncCall("showMarkers", markers);
        m.ShownMarkers = shown;
    }

    function onKeyReleased(key) {
        local camera = Tactical.getCamera();
        switch (key) {
        case Key.Space: endTurn(); break;
        case Key.Tab: selectNext(); break;
        case Key.One: case Key.Two: armSkill(key - Key.One); break;
        case Key.Q: case Key.PageDown: camera.climbBy(-1); break;
        case Key.E: case Key.PageUp: camera.Level = Math.min(camera.Level + 1, Ground.TopLevel); break;
        case Key.F:
            camera.cancelMovement();
            camera.IsFlipped = !camera.IsFlipped;
            break;
        case Key.Escape:
            if (m.Planner.m.Skill == null)
                openOptions();
            else
                armSkill(null);
            break;
        default: return false;
        }
        return true;
    }

    function onHoverChanged() {
        if (isWaitingForOrders())
            m.Screen.asyncCall("showHint", m.Planner.preview(m.Hovered));
    }

    function onTileClicked(tile) {
        if (!isWaitingForOrders())
            return;
        local plan = m.Planner.plan(tile);
        if ("Bearer" in plan)
            select(plan.Bearer);
        else if ("Task" in plan)
            perform(plan.Task);
        else if (plan.Text != "")
            refuse("Refusal" in plan ? plan.Refusal : plan.Text, tile); // why nothing happens
    }

    // Says at the tile why a click there did nothing, and keeps it in the log with the rest of the play.
    function refuse(words, tile) {
        logInfo(m.Planner.m.Bearer.m.Name + ": " + words);
        Effects.textAt(words, "note", tile.Pos);
    }

    // The screen's commands.

    function selectByID(id) {
        local bearer = Tactical.getEntityByID(id);
        if (isWaitingForOrders() && isKindOf(bearer, "Bearer"))
            select(bearer);
    }

    function armSkill(index) {
        if (!isWaitingForOrders())
            return;
        m.Planner.arm(index);
        refresh();
    }

    function endTurn() {
        if (isWaitingForOrders())
            perform(playGolems());
    }

    function returnToWorld() {
        leave();
        sendMessageToSiblings(m.Outcome || "defeat");
    }

    // The pieces that the player sees.
    function getFigures() {
        return Battle.Units.filter(@(_, unit) unit.isAlive() && !unit.isHiddenToPlayer());
    }

    // The flow of play.

    function isWaitingForOrders() {
        return !m.Tasks.isBusy() && m.Outcome == null;
    }

    function select(bearer) {
        m.Planner.select(bearer);
        if (!Tactical.getCamera().isInsideScreen(bearer.getPos()) && m.Round > 1)
            Tactical.getCamera().moveTo(bearer);
        refresh();
    }

    function selectNext() {
        local bearers = Battle.getSide(Faction.Bearers);
        if (isWaitingForOrders())
            select(bearers[(bearers.find(m.Planner.m.Bearer) + 1) % bearers.len()]);
    }

    function beginRound() {
        Time.setRound(++m.Round);
        local bearers = Battle.getSide(Faction.Bearers);
        foreach (bearer in bearers)
            bearer.beginTurn();
        announce("Your turn");
        select(bearers[0]);
    }

    function playGolems() {
        announce("The golems stir");
        yield 600;
        yield m.Opponent.playTurn(refresh.bindenv(this));
        if (!Battle.isDecided())
            beginRound();
    }

    // No orders are taken until the task is done.
    function perform(task) {
        m.Tasks.start(function() {
            m.Planner.clear();
            showHint("");
            yield task;
            if (Battle.isDecided())
                return m.Tasks.start(conclude());
            if (!m.Planner.m.Bearer.isAlive())
                m.Planner.select(Battle.getSide(Faction.Bearers)[0]);
            refresh();
        }());
    }

    function conclude() {
        m.Outcome = Battle.getSide(Faction.Bearers).len() > 0 ? "victory" : "defeat";
        refresh();
        Music.fadeOut(1200);
        if (m.Outcome == "victory")
            yield Battle.lightBeacon();
        logInfo("The skirmish ends in " + m.Outcome + ".");
        Sound.play("sounds/" + m.Outcome + ".wav");
        m.Screen.asyncCall("showOutcome", m.Outcome);
    }

    function announce(words) {
        logInfo("Round " + m.Round + ": " + words + ".");
        Sound.play("sounds/turn.wav");
        m.Screen.asyncCall("announce", words);
    }

    function describeBearers() {
        return Battle.Units.filter(@(_, unit) isKindOf(unit, "Bearer")).map(@(bearer) bearer.describe());
    }

    function refresh() {
        local bearer = m.Planner.m.Bearer;
        m.Screen.asyncCall("update", { Site = m.Site.Name, Round = m.Round, Golems = Battle.getSide(Faction.Golems).len() });
        m.Panel.asyncCall("update", {
            Bearers = describeBearers(),
            Selected = bearer.m.ID,
            ArmedSkill = bearer.m.Skills.find(m.Planner.m.Skill),
        });
        onHoverChanged();
    }
});
