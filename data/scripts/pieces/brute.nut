Brute <- inherit("scripts/pieces/golem", {
    m = { Name = "Brute", Brush = "brute", MaxHealth = 13, Skills = ["crush"] },
});
