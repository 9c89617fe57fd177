"use strict";

/** Makes an element; children are elements or plain text. */
function make(tag, className, ...children) {
    const element = document.createElement(tag);
    element.className = className;
    element.append(...children);
    return element;
}

/** A section of the page that is on display while a script is connected to it. Scripts call its methods by name. */
class GameScreen {
    constructor(id) {
        this.root = document.getElementById(id);
        this.host = null;
        this.root.addEventListener("click", event => {
            const button = event.target.closest("button");
            if (!button)
                return;
            this.send("playClick");
            if (button.dataset.command)
                this.send(button.dataset.command, ...("value" in button.dataset ? [Number(button.dataset.value)] : []));
        });
    }

    onConnection(host) {
        this.host = host;
        this.root.hidden = false;
    }

    onDisconnection() {
        this.host = null;
        this.root.hidden = true;
    }

    find(selector) {
        return this.root.querySelector(selector);
    }

    send(method, ...values) {
        if (this.host)
            SQ.asyncCall(this.host, "onCommand", [method, ...values]);
    }
}

class MapScreen extends GameScreen {
    onConnection(host) {
        super.onConnection(host);
        this.find(".hint").hidden = true;
        this.find(".outcome").hidden = true;
    }

    showHint({ Title, Text }) {
        this.find(".hint").hidden = !Title;
        this.find(".hint b").textContent = Title;
        this.find(".hint span").textContent = Text ?? "";
    }
}
