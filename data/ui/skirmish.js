"use strict";

const OUTCOMES = {
    victory: ["The beacon burns", "Its light drives the stone back into the mire."],
    defeat: ["The lanterns gutter", "The bearers limp away. The golems will still be here."],
};

class SkirmishScreen extends MapScreen {
    constructor() {
        super("skirmish");
    }

    onConnection(host) {
        super.onConnection(host);
        this.root.classList.remove("over");
    }

    update({ Site, Round, Golems }) {
        this.find(".site").textContent = Site;
        this.find(".status").textContent = `Round ${Round} · ${Golems} ${Golems === 1 ? "golem" : "golems"} left`;
    }

    announce(words) {
        this.find(".banner")?.remove();
        this.flash(make("p", "banner", words));
    }

    float({ Text, Style, X, Y }) {
        const label = make("p", `float ${Style}`, Text);
        Object.assign(label.style, { left: `${X}px`, top: `${Y}px` });
        this.flash(label);
    }

    /** Shows an element for as long as its animation runs. */
    flash(element) {
        for (const ending of ["animationend", "animationcancel"])
            element.addEventListener(ending, () => element.remove());
        this.root.append(element);
    }

    /**
     * Places a marker for each piece out of view at the point that the camera gave it. Markers that would cover
     * each other are set apart along the screen's edge, so that each piece keeps one of its own.
     */
    showMarkers(markers) {
        const layer = this.find(".markers");
        const size = layer.clientHeight || 1;
        const spacing = Math.round(size * 1.1);
        const placed = [];
        const isTaken = ([x, y]) => placed.some(([u, v]) => Math.hypot(x - u, y - v) < spacing);
        const isOnSide = (x, y) => Math.min(x, innerWidth - x) <= Math.min(y, innerHeight - y);
        while (layer.children.length < markers.length)
            layer.append(make("i", ""));
        [...layer.children].forEach((element, index) => {
            element.hidden = index >= markers.length;
            if (element.hidden)
                return;
            const { Kind, X, Y } = markers[index];
            let point = [X, Y];
            for (let step = 1; isTaken(point) && step < markers.length * 2; ++step) {
                const shift = Math.ceil(step / 2) * spacing * (step % 2 ? 1 : -1);
                point = isOnSide(X, Y) ? [X, Y + shift] : [X + shift, Y];
            }
            placed.push(point);
            element.className = Kind;
            Object.assign(element.style, { left: `${point[0]}px`, top: `${point[1]}px` });
        });
    }

    showOutcome(outcome) {
        [this.find(".outcome h2").textContent, this.find(".outcome p").textContent] = OUTCOMES[outcome];
        this.find(".outcome").hidden = false;
        this.root.classList.add("over");
    }
}

/** A component of the skirmish screen: the roster, and the selected bearer. */
class Panel {
    constructor(screen) {
        this.screen = screen;
    }

    /** Portraits are fetched once, here: a piece that has fallen can no longer be drawn. */
    onConnection(bearers) {
        const portraitOf = ({ ID }) => Object.assign(new Image(), {
            src: `asset://data/procedural/tacticalentity(0,${ID},base,ring,glow)`, // without these three sprites
        });
        this.screen.find(".portrait").replaceChildren(...bearers.map(portraitOf));
        this.screen.find(".roster").replaceChildren(...bearers.map(bearer => {
            const button = make("button", "", make("span", "", portraitOf(bearer)), make("i", ""));
            Object.assign(button.dataset, { command: "selectByID", value: bearer.ID });
            return button;
        }));
    }

    update({ Bearers, Selected, ArmedSkill }) {
        Bearers.forEach((bearer, index) => {
            const button = this.screen.find(".roster").children[index];
            button.disabled = bearer.Health[0] === 0;
            button.classList.toggle("chosen", bearer.ID === Selected);
            this.fill(button, bearer.Actions);
            this.screen.find(".portrait").children[index].hidden = bearer.ID !== Selected;
            if (bearer.ID === Selected)
                this.showBearer(bearer, ArmedSkill);
        });
    }

    showBearer(bearer, armedSkill) {
        this.screen.find(".name").textContent = bearer.Name;
        for (const gauge of this.screen.root.querySelectorAll(".gauge")) {
            this.fill(gauge, bearer[gauge.dataset.gauge]);
            gauge.querySelector("b").textContent = bearer[gauge.dataset.gauge][0];
        }
        this.screen.find(".skills").replaceChildren(...bearer.Skills.map((skill, index) => {
            const button = make("button", index === armedSkill ? "chosen" : "", make("kbd", "", index + 1),
                make("span", `icon ${skill.Name.toLowerCase()}`), make("b", "", skill.Name),
                make("span", "cost", make("em", "actions", skill.Actions), make("em", "stamina", skill.Stamina)));
            button.disabled = !skill.IsAffordable;
            Object.assign(button.dataset, { command: "armSkill", value: index });
            return button;
        }));
    }

    fill(element, [value, maximum]) {
        element.style.setProperty("--value", value);
        element.style.setProperty("--maximum", maximum);
    }
}
