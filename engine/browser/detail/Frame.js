// Runs in every frame, in a script world of its own that pages cannot reach: reports loading and focus, and makes
// injected input behave.
(() => {
    'use strict';

    // The numbers of FocusedElementType.
    const [kNone, kLink, kInput, kTextInput, kEditableContent, kOther] = [0, 1, 2, 3, 4, 5];
    const kTextTypes = ['text', 'password', 'search', 'email', 'url', 'tel', 'number', 'textarea'];
    const kFocusPollMs = 50;

    const post = message => webkit.messageHandlers.frame.postMessage(message);

    // The toolkit knows one kind of key press, which fires "keydown" and then types. A key going down and the character
    // that it gives are injected as two of those, the second on a key that is never injected otherwise. Each is reduced
    // to its own half here.
    const isCharacter = event => event.code === 'Lang1';
    let lastKeyDown = null;

    addEventListener('keydown', event => {
        if (!event.isTrusted)
            return;
        if (isCharacter(event))
            event.stopImmediatePropagation();
        else
            lastKeyDown = event;
    }, true);
    addEventListener('keyup', () => { lastKeyDown = null; }, true);
    addEventListener('keypress', event => {
        const types = isCharacter(event) ? !lastKeyDown?.defaultPrevented : event.key === 'Enter';
        if (event.isTrusted && !types) {
            event.stopImmediatePropagation();
            event.preventDefault();
        }
    }, true);

    // The desktop's drag and drop and its menus would take the pointer, and the page would never see the release.
    addEventListener('dragstart', event => event.preventDefault(), true);
    addEventListener('contextmenu', event => event.preventDefault(), true);
    addEventListener('mousedown', event => {
        const [target] = event.composedPath();
        if (target instanceof HTMLSelectElement && !target.multiple && target.size <= 1) {
            event.preventDefault();
            target.focus();
        }
    }, true);

    if (window !== top) {
        post('frameBegin');
        addEventListener('load', () => post('frameFinish'));
    }

    function focusedElement() {
        let element = document.activeElement;
        for (let inner; (inner = (element?.shadowRoot ?? element?.contentDocument)?.activeElement);)
            element = inner;
        return element;
    }

    function typeOf(element) {
        if (element?.isContentEditable)
            return kEditableContent;
        if (!element || element === element.ownerDocument.body)
            return kNone;
        if (element.matches('input, textarea'))
            return kTextTypes.includes(element.type) && !element.readOnly && !element.disabled ? kTextInput : kInput;
        if (element.matches('button, select'))
            return kInput;
        return element.matches('a') ? kLink : kOther;
    }

    if (window === top) {
        let reported = kNone;
        const reportFocus = () => {
            const type = typeOf(focusedElement());
            if (type !== reported)
                post(`focus${reported = type}`);
        };
        addEventListener('DOMContentLoaded', () => post('ready'));
        addEventListener('focusin', reportFocus, true);
        // No event tells of a focused element that is removed, nor of the focus moving inside a frame.
        setInterval(reportFocus, kFocusPollMs);
    }
})();
