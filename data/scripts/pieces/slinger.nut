Slinger <- inherit("scripts/pieces/bearer", {
    m = { Name = "Slinger", Brush = "slinger", MaxHealth = 10, Skills = ["flask", "strike"] },
});
