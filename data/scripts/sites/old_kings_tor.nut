OldKingsTor <- {
    Name = "Old King's Tor",
    Place = [23, 17],
    Seed = 21,
    Golems = ["brute", "hurler", "brute", "hurler", "brute"],
    Lighting = AmbientLightingPreset.Dusk,
    IsRaining = false,
}
