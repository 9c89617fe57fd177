Hurl <- inherit("scripts/skills/strike", {
    m = { Name = "Hurl", MinRange = 2, MaxRange = 4, IsRanged = true, Missile = "rock" },

    // Height adds to the range, and reeds hide from everything that is thrown.
    function reaches(origin, target) {
        local distance = origin.getDistanceTo(target);
        return distance >= m.MinRange && distance <= m.MaxRange + Math.max(origin.Level - target.Level, 0) &&
               !target.IsHidingEntity && origin.hasLineOfSightTo(target, distance + Ground.TopLevel);
    }

    function deliver(user, other) {
        Effects.sound("throw", user.getTile());
        yield user.lunge(other);
        yield Effects.missile(m.Missile, user.getTile(), other.getTile());
    }
});
