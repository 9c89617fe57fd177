Lamplighter <- inherit("scripts/pieces/bearer", {
    m = { Name = "Lamplighter", Brush = "lamplighter", MaxHealth = 12, Sight = 6, Skills = ["flask", "mend"] },
});
