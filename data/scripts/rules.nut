// What the other scripts agree on. These are tables, not enums: an enum is only known to scripts that are compiled
// after it in the same run.

::Faction <- {
    Bearers = 1, // the engine lifts the fog for faction 1
    Golems = 2,
}

// A tactical tile's Type, and by that index what it costs to enter. A cost of 0 bars the way.
::Ground <- {
    Abyss = 0,
    Firm = 1,
    Mud = 2,
    Water = 3,

    Names = ["Deep water", "Firm ground", "Mud", "Shallow water"],
    ActionCosts = [0, 2, 3, 4],
    StaminaCosts = [0, 0, 1, 2],
    ClimbCost = 1, // of each, for a level up or down
    TopLevel = 2,
}
