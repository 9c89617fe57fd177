// A blow at arm's length, and the base of all other skills. The highlighter reads the three range fields and calls
// onVerifyTarget.
Strike <- {
    m = {
        Name = "Strike", Text = "A blow at arm's length.",
        MinRange = 1, MaxRange = 1, IsRanged = false,
        Actions = 4, Stamina = 2, Power = [2, 3],
        IsForFriends = false,
    },

    function onVerifyTarget(origin, target) {
        return target.IsOccupiedByActor && accepts(origin.getEntity(), target.getEntity()) && reaches(origin, target);
    }

    function accepts(user, other) {
        return user.isEnemyOf(other);
    }

    function reaches(origin, target) {
        return origin.getDistanceTo(target) == 1 && Math.abs(origin.Level - target.Level) <= 1;
    }

    function isAffordable(user) {
        return user.m.Actions >= m.Actions && user.m.Stamina >= m.Stamina;
    }

    // In percent.
    function getChance(user, other) {
        return Land.clamp(80 + 15 * (user.getTile().Level - other.getTile().Level), 35, 95);
    }

    function forecast(user, other) {
        return format("%d%% to deal %d–%d", getChance(user, other), m.Power[0], m.Power[1]);
    }

    // A task.
    function use(user, other) {
        logInfo(user.m.Name + " uses " + m.Name + " on " + other.m.Name + ".");
        user.spend(m.Actions, m.Stamina);
        user.face(other.getTile());
        yield deliver(user, other);
        resolve(user, other);
        yield 450;
        while (Tactical.getNavigator().IsTravelling)
            yield;
    }

    // A task: what is seen before the outcome.
    function deliver(user, other) {
        Effects.sound("strike", user.getTile());
        yield user.lunge(other);
        Effects.slash(other.getTile());
    }

    // Returns whether it was a hit.
    function resolve(user, other) {
        if (Math.rand(1, 100) > getChance(user, other)) {
            other.dodge(user);
            return false;
        }
        Tactical.getCamera().quake(user, other, 6, 0.05, 0.2);
        other.suffer(Math.rand(m.Power[0], m.Power[1]), user);
        return true;
    }
}
