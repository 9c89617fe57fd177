Warden <- inherit("scripts/pieces/bearer", {
    m = { Name = "Warden", Brush = "warden", MaxHealth = 16, Skills = ["smite", "strike"] },
});
