WeepingFord <- {
    Name = "Weeping Ford",
    Place = [11, 18],
    Seed = 8,
    Golems = ["brute", "hurler", "hurler", "brute"],
    Lighting = AmbientLightingPreset.Rain,
    IsRaining = true,
}
