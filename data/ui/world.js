"use strict";

class WorldScreen extends MapScreen {
    constructor() {
        super("world");
    }

    update(beacons) {
        const areAllLit = beacons.every(beacon => beacon.IsLit);
        this.find(".goal").textContent = areAllLit ? "The marsh is alight" : "Relight the beacons";
        this.find(".outcome").hidden = !areAllLit;
        this.find(".beacons").replaceChildren(...beacons.map((beacon, index) => {
            const button = make("button", beacon.IsLit ? "lit" : "", make("b", "", beacon.Name), beacon.Status);
            Object.assign(button.dataset, { command: "goToBeacon", value: index });
            return make("li", "", button);
        }));
    }
}
