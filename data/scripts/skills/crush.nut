Crush <- inherit("scripts/skills/strike", {
    m = { Name = "Crush", Power = [3, 5] },
});
