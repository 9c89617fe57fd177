Mend <- inherit("scripts/skills/strike", {
    m = { Name = "Mend", Text = "Warms and heals a neighbour.", Stamina = 5, Power = [3, 5],
          IsForFriends = true },

    function accepts(user, other) {
        return !user.isEnemyOf(other) && other.m.Health < other.m.MaxHealth;
    }

    function forecast(user, other) {
        return format("heals %d–%d", m.Power[0], m.Power[1]);
    }

    function deliver(user, other) {
        yield user.lunge(other);
    }

    function resolve(user, other) {
        other.heal(Math.rand(m.Power[0], m.Power[1]));
    }
});
