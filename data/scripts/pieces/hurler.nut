Hurler <- inherit("scripts/pieces/golem", {
    m = { Name = "Hurler", Brush = "hurler", MaxHealth = 8, Sight = 5, Skills = ["hurl", "strike"] },
});
