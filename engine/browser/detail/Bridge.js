// The page's half of the bridge; Bridge.h describes the protocol and Wire.h the form of values. It runs before the
// page's first script and takes hold of what it needs, since the page may replace it later.
function (secret, maxDepth) {
    'use strict';

    const kEntry = '__korvathBridge';
    // An object that occurs many times in one value is copied each time. Past this many copied values further
    // occurrences stay empty, or a densely linked model would never finish.
    const kMaxRepeatedValues = 100000;
    const kIdMask = 0x7fffffff;

    const { Array, Event, EventTarget, JSON, Map, Number, Object, Set, String, WeakMap } = window;
    const { parse, stringify } = JSON;

    if (location.protocol !== 'asset:')
        return;
    if (window !== top) {
        // A frame shares the bridge of its top page, provided that the origin rules let it see that page.
        try { top[kEntry].equip(window); } catch {}
        return;
    }

    const ask = prompt.bind(window);
    const afterScript = queueMicrotask.bind(window);
    const channel = webkit.messageHandlers.bridge;
    const greeting = ask(`${secret}[0,"hello"]`);
    if (!greeting)
        return;
    const [documentNumber, firstId, globalDeclarations] = parse(greeting);
    const messageHead = `${secret}[${documentNumber},`;

    // ---- Values

    const ids = new WeakMap();
    let nextId = firstId;
    // The objects of each message, kept until the program lets go of them. Lease 0 holds the global objects.
    const leases = new Map();
    let lastLease = 0;

    function idOf(object) {
        if (!ids.has(object))
            ids.set(object, nextId++ & kIdMask);
        return ids.get(object);
    }

    // A finite number, a boolean and null read in JSON as they print; only a string needs the serialiser.
    function encodeScalar(value) {
        if (typeof value === 'bigint')
            value = Number(value);
        switch (typeof value) {
        case 'number':
            return Number.isFinite(value) ? `${value}` : `["n","${value}"]`;
        case 'string':
            return stringify(value);
        case 'boolean':
            return value ? 'true' : 'false';
        }
        return value === null ? 'null' : '["u"]';
    }

    function isBuiltIn(prototype) {
        return !Object.getPrototypeOf(prototype) && Object.hasOwn(prototype, 'isPrototypeOf');
    }

    // Reads descriptors, so that no getter runs.
    function addMethodNames(object, names) {
        for (; object && !isBuiltIn(object); object = Object.getPrototypeOf(object)) {
            for (const name of Object.getOwnPropertyNames(object)) {
                if (typeof Object.getOwnPropertyDescriptor(object, name).value === 'function')
                    names.push(stringify(name));
            }
        }
    }

    // Gives "LEASE,VALUE". Works breadth first, so that what the limits cut off is the deepest part.
    function encode(root) {
        if (typeof root !== 'object' || root === null)
            return `0,${encodeScalar(root)}`;

        const queue = [];
        const objects = [];
        const seen = new Set();
        let repeated = 0;

        function visit(value, parent) {
            if (typeof value !== 'object' || value === null)
                return encodeScalar(value);
            let depth = 1;
            for (let ancestor = parent; ancestor; ancestor = ancestor.parent) {
                if (ancestor.value === value || ++depth > maxDepth)
                    return encodeScalar(undefined);
            }
            const node = { value, parent, parts: [] };
            queue.push(node);
            return node;
        }

        function expand(node) {
            const { value, parts } = node;
            const isRepeat = seen.has(value);
            const isCut = isRepeat && repeated > kMaxRepeatedValues;
            seen.add(value);
            let size = 0;
            if (Array.isArray(value)) {
                parts.push('"a"');
                for (; !isCut && size < value.length; ++size)
                    parts.push(visit(read(value, size), node));
            } else {
                const methods = [];
                let keys = [];
                try {
                    if (!isCut) {
                        keys = Object.keys(value);
                        addMethodNames(value, methods);
                    }
                } catch {} // a window of another origin
                parts.push(`"r",${idOf(value)},${objects.push(value) - 1},[${methods.join()}]`);
                for (const key of keys)
                    parts.push(stringify(key), visit(read(value, key), node));
                size = keys.length + methods.length;
            }
            if (isRepeat)
                repeated += size;
        }

        const print = part => typeof part === 'string' ? part : `[${part.parts.map(print).join()}]`;

        const tree = visit(root, null);
        for (let i = 0; i < queue.length; ++i)
            expand(queue[i]);
        if (objects.length === 0)
            return `0,${print(tree)}`;
        leases.set(++lastLease, objects);
        return `${lastLease},${print(tree)}`;
    }

    // The common case of a call's arguments, which needs none of the bookkeeping of `encode`. Only for an array made
    // here: its elements cannot run code when read.
    function encodeArguments(args) {
        let text = '0,["a"';
        for (let i = 0; i < args.length; ++i) {
            if (typeof args[i] === 'object' && args[i] !== null)
                return encode(args);
            text += `,${encodeScalar(args[i])}`;
        }
        return `${text}]`;
    }

    function read(object, key) {
        try { return object[key]; } catch { return undefined; }
    }

    function decode(data) {
        if (!Array.isArray(data))
            return data;
        switch (data[0]) {
        case 'a':
            return data.slice(1).map(decode);
        case 'n':
            return Number(data[1]);
        case 'o': {
            // Defined, not assigned: a property may be called "__proto__".
            const entries = [];
            for (let i = 1; i < data.length; i += 2)
                entries.push([data[i], decode(data[i + 1])]);
            return Object.fromEntries(entries);
        }
        }
        return undefined;
    }

    // ---- Messages that do not wait

    let postCount = 0;

    function post(kind, fields = 'null') {
        channel.postMessage(`${messageHead}"${kind}",${fields}]`);
        ++postCount;
    }

    function report(text, line, source) {
        post('console', `${stringify(text)},${line | 0},${stringify(String(source ?? ''))}`);
    }

    function describe(value) {
        try {
            const text = String(value);
            return text === '[object Object]' ? stringify(value) : text;
        } catch {
            return '[object]';
        }
    }

    function reportUncaught(error, line = read(error, 'line'), source = read(error, 'sourceURL')) {
        const text = describe(error).replace(/^(ReferenceError: )Can't find variable: (.*)/, '$1$2 is not defined');
        report(`Uncaught ${text}`, line, source);
    }

    // ---- The program's calls

    const inbox = [];
    let inboxStart = 0;
    let lastSerial = 0;
    let commandDepth = 0;
    let results = [];

    function runCommand([serial, lease, slot, method, args, wantsResult]) {
        if (method === undefined) {
            leases.delete(lease);
            return;
        }
        let outcome = 'false,0,null';
        ++commandDepth;
        try {
            const object = leases.get(lease)[slot];
            if (typeof object[method] === 'function') {
                const value = object[method](...decode(args));
                if (wantsResult)
                    outcome = `true,${encode(value)}`;
            } else {
                report(`The page object has no method "${method}".`);
            }
        } catch (error) {
            reportUncaught(error);
        }
        --commandDepth;
        if (wantsResult)
            results.push(`[${serial},${outcome}]`);
    }

    // A command may arrive by both ways, and a command that calls the program may bring us here again.
    function runCommands(commands) {
        for (const command of commands) {
            if (command[0] > lastSerial) {
                lastSerial = command[0];
                inbox.push(command);
            }
        }
        while (inboxStart < inbox.length)
            runCommand(inbox[inboxStart++]);
        inbox.length = inboxStart = 0;
    }

    function deliver(message) {
        const [target, commands] = parse(message);
        if (target !== documentNumber)
            return '';
        // The last results were kept until now: a promise job may call the program before they have left.
        results = [];
        runCommands(commands);
        return `${messageHead}"results",[${results.join()}]]`;
    }

    // Commands are handed to `receive` from outside any script, and the browser would run promise jobs at the next
    // event that one of them dispatches, or at some later task. Delivered by a listener, they count as one script: the
    // jobs run once all are done, before the receipt leaves.
    const arrivals = new EventTarget();
    const dispatch = arrivals.dispatchEvent.bind(arrivals);
    const deliveries = [];
    arrivals.addEventListener('commands', () => {
        const delivery = deliveries[deliveries.length - 1];
        try { delivery.receipt = deliver(delivery.message); } catch {}
    });

    function receive(message) {
        const delivery = { message, receipt: '' };
        deliveries.push(delivery);
        dispatch(new Event('commands'));
        deliveries.pop();
        return delivery.receipt;
    }

    // ---- The page's calls

    let lastCall = 0;
    let isCalling = false;

    // Until it hears this, the program holds its frame open for the next call.
    function reportFinished() {
        isCalling = false;
        post('finished');
    }

    function callAndWait(fields) {
        if (!isCalling)
            afterScript(reportFinished);
        isCalling = true;
        const call = ++lastCall;
        let question = `${messageHead}"call",${call},${postCount},${commandDepth > 0},${fields}]`;
        for (;;) {
            const answer = ask(question);
            if (!answer)
                return undefined;
            // A value or the commands, after one letter that tells which.
            const data = parse(answer.slice(1));
            if (answer[0] === 'r')
                return decode(data);
            runCommands(data);
            question = `${messageHead}"resume",${call},${postCount},[${results.join()}]]`;
            results = [];
        }
    }

    // What names the method in each call is written once.
    function makeGlobal([, id, methods]) {
        return Object.fromEntries(methods.map(([method, hasResult]) => {
            const target = `${id},${stringify(method)},`;
            const call = hasResult ? (...args) => callAndWait(target + encodeArguments(args))
                                   : (...args) => post('notify', target + encodeArguments(args));
            return [method, call];
        }));
    }

    // ---- Set-up of a window

    const globals = globalDeclarations.map(makeGlobal);
    leases.set(0, globals);

    function forwardConsole({ console }) {
        const log = (...values) => report(values.map(describe).join(' '));
        for (const name of ['log', 'debug', 'info', 'warn', 'error', 'trace', 'dir', 'table'])
            console[name] = log;
        console.assert = (condition, ...values) => condition ? undefined : log('Assertion failed:', ...values);
    }

    // The program puts off serving files while it waits for the page, unless the page in turn waits for the file.
    function announceBlockingRequests(frame) {
        const { prototype } = frame.XMLHttpRequest;
        const open = prototype.open;
        prototype.open = function (...args) {
            open.apply(this, args);
            if (args.length > 2 && !args[2])
                post('blocking', stringify(new URL(args[1], frame.document.baseURI).href));
        };
    }

    function equip(frame) {
        globalDeclarations.forEach(([name], i) => {
            Object.defineProperty(frame, name, { value: globals[i], writable: true, configurable: true });
        });
        forwardConsole(frame);
        announceBlockingRequests(frame);
        frame.addEventListener('error', event => {
            reportUncaught(event.error ?? event.message, event.lineno, event.filename);
        });
        frame.addEventListener('unhandledrejection', event => reportUncaught(event.reason));
    }

    Object.defineProperty(window, kEntry, { value: Object.freeze({ receive, equip }) });
    equip(window);
}
