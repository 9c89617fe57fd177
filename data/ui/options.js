"use strict";

/** Sound and interface options act at once; the picture's wait for Apply. */
class OptionsScreen extends GameScreen {
    constructor() {
        super("options");
        this.find(".instant").addEventListener("input", ({ target }) =>
            this.send("setOption", target.name, target.type === "range" ? target.valueAsNumber : target.checked));
        this.find(".video").addEventListener("input", () => this.stepSize(0));
        for (const button of this.root.querySelectorAll("[data-step]"))
            button.addEventListener("click", () => this.stepSize(Number(button.dataset.step)));
        this.find(".apply").addEventListener("click", () => this.apply());
    }

    update({ Values, Size, DisplaySizes, WindowSizes }) {
        for (const input of this.root.querySelectorAll("input"))
            input[input.type === "range" ? "value" : "checked"] = Values[input.name];
        this.displaySizes = DisplaySizes.length > 0 ? DisplaySizes : [Size];
        this.windowSizes = [...WindowSizes, ...DisplaySizes, Size];
        this.showSize(Size);
        this.current = JSON.stringify(this.choose());
        this.find(".apply").disabled = true;
    }

    /** Full screen needs a size that the display offers; a window may have any that fits. */
    stepSize(step) {
        const offered = this.find("[name=Fullscreen]").checked ? this.displaySizes : this.windowSizes;
        const sizes = [...new Map(offered.map(size => [String(size), size])).values()];
        sizes.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
        const index = sizes.findIndex(size => String(size) === String(this.size));
        this.showSize(index < 0 ? sizes.at(-1) : sizes[index + step] ?? this.size);
        // An arrow at the end of the list, or a switch turned back, leaves nothing to apply.
        this.find(".apply").disabled = JSON.stringify(this.choose()) === this.current;
    }

    showSize(size) {
        this.size = size;
        this.find("output").textContent = size.join(" × ");
    }

    /** The picture as the screen shows it now. */
    choose() {
        const choice = { Width: this.size[0], Height: this.size[1] };
        for (const input of this.root.querySelectorAll(".video input"))
            choice[input.name] = input.checked;
        return choice;
    }

    apply() {
        this.find(".apply").disabled = true;
        this.send("applyVideo", this.choose());
    }
}
