// Every script in this folder puts a beacon on the world map.
HeronMere <- {
    Name = "Heron Mere",
    Place = [17, 13], // column and row on the world map
    Seed = 3, // decides the battlefield
    Golems = ["brute", "hurler", "brute"],
    Lighting = AmbientLightingPreset.Default,
    IsRaining = false,
}
