// Calls everything that scripts can reach with what a careless or hostile script might pass. Every call must end in a
// result or a caught error; what the call does is not judged. Returns a table of functions; see ScriptSweepTest.cpp.

local kMaxArguments = 5
/// Co-prime to the number of values, so that each position of a call sees every value in turn.
local kStride = 7
/// Some calls are slow by nature, such as changing the video mode; their sweep ends early, not their checks.
local kSecondsForEachTarget = 1.0
/// Tries of plausible arguments in search of calls that work.
local kAttempts = 200

local function longText() {
    local text = "x"
    while (text.len() < 100000)
        text += text
    return text
}

local function nestedArray(depth) {
    local value = []
    for (local level = 0; level < depth; ++level)
        value = [value, level]
    return value
}

local function nestedTable(depth) {
    local value = {}
    for (local level = 0; level < depth; ++level)
        value = {inner = value, X = level, Y = "y"}
    return value
}

/// Callbacks that do what a native caller may not expect: end what it walks over, or try to suspend it.
local function makeCallbacks() {
    return [
        function(...) {
            foreach (argument in vargv) {
                if (type(argument) == "table" && "die" in argument)
                    argument.die()
            }
            ::Tactical.resizeScene(2, 2)
            ::Strategic.clearScene()
            return true
        },
        function(...) { return ::suspend(vargv.len()) }
    ]
}

/// Values of every type, the extremes of each number, and texts that name nothing, something or a file.
local function makePlainValues() {
    local nan = 0.0 / 0.0
    local infinity = 1e38 * 1e38
    local values = [
        null, true, false, 0, 1, 2, -1, 2147483647, -2147483647 - 1, 9223372036854775807, -9223372036854775807 - 1,
        0.5, -0.0, nan, infinity, -infinity, 3.0e38, "", longText(), "a\x00b", "%s%n%s", "../../..", "/", "1",
        "scripts/sweep_unit", "moss_1", "RootScreen", "#ff00ff", "procedural/none()", [], [1, "two", null],
        nestedArray(200), {}, nestedTable(200), function(...) { return vargv.len() },
        function(...) { throw "refused" }, ::print, ::vec2i, ::newthread(function() {}), {}.weakref()
    ]
    values.extend(makeCallbacks())
    return values
}

local function spawn(map, name, column, row) {
    local tile = map.getTileSquare(column, row)
    return map.spawnEntity(name, tile.X, tile.Y)
}

/// The instances that scripts get, live and dead, each with its own label.
local function makeWorld() {
    local world = {live = [], dead = []}
    local function live(label, value) { world.live.append({label = label, value = value}) }
    local function dead(label, value) { world.dead.append({label = label, value = value}) }

    ::Tactical.clearScene()
    ::Tactical.resizeScene(8, 8)
    local outside = ::Tactical.getTileSquare(7, 7)
    local doomed = spawn(::Tactical, "scripts/sweep_unit", 6, 6)
    local doomedSprite = doomed.addSprite("body")
    ::Tactical.resizeScene(6, 6)
    dead("a tile cut off", outside)
    dead("an entity cut off", doomed)
    dead("a sprite of an entity cut off", doomedSprite)
    for (local column = 0; column < 6; ++column) {
        for (local row = 0; row < 6; ++row) {
            local ground = ::Tactical.getTileSquare(column, row)
            ground.Type = 1
            ground.setBrush("moss_1")
        }
    }
    ::Tactical.setVisible(true)
    local unit = spawn(::Tactical, "scripts/sweep_unit", 1, 1)
    local victim = spawn(::Tactical, "scripts/sweep_unit", 3, 3)
    local victimSprite = victim.addSprite("body")
    victim.die()
    dead("an entity after die", victim)
    dead("a sprite of a dead entity", victimSprite)
    live("tactical entity", unit)
    local sprite = unit.addSprite("body")
    sprite.setBrush("moss_1")
    live("sprite", sprite)
    live("brush", sprite.getBrush())
    live("tactical tile", ::Tactical.getTileSquare(2, 2))
    live("occupied tile", ::Tactical.getTileSquare(1, 1))
    live("tactical camera", ::Tactical.getCamera())
    local navigator = ::Tactical.getNavigator()
    live("navigator", navigator)
    live("navigation settings", navigator.createSettings())
    live("highlighter", ::Tactical.getHighlighter())
    live("shaker", ::Tactical.getShaker())
    local weather = ::Tactical.getWeather()
    live("weather", weather)
    live("cloud settings", weather.createCloudSettings())
    live("rain settings", weather.createRainSettings())

    ::Strategic.clearScene()
    ::Strategic.resizeScene(6, 6)
    local remote = ::Strategic.getTileSquare(5, 5)
    ::Strategic.resizeScene(4, 4)
    dead("a world tile cut off", remote)
    live("world tile", ::Strategic.getTileSquare(1, 1))
    live("world camera", ::Strategic.getCamera())
    local town = spawn(::Strategic, "scripts/sweep_town", 1, 1)
    local townSprite = town.addSprite("body")
    local ruin = spawn(::Strategic, "scripts/sweep_town", 2, 2)
    ruin.die()
    dead("a world entity after die", ruin)
    ::Strategic.clearScene()
    ::Strategic.resizeScene(4, 4)
    dead("a world entity after clearScene", town)
    dead("a world sprite after clearScene", townSprite)
    local village = spawn(::Strategic, "scripts/sweep_town", 1, 1)
    live("world entity", village)
    live("world sprite", village.addSprite("body"))

    live("color", ::createColor("#336699"))
    live("vec2i", ::vec2i())
    live("vec2f", ::createVec(1.5, 2.5))
    live("tile transition", ::createTileTransition())
    live("video mode", ::Settings.getVideoMode())
    live("control settings", ::Settings.getControlSettings())
    live("gameplay settings", ::Settings.getGameplaySettings())
    live("temporary gameplay settings", ::Settings.getTempGameplaySettings())
    live("connection", ::UI.connect("RootScreen", {}))

    local state = ::RootState.add("sweep_state", "scripts/sweep_state")
    live("state", state)
    local finished = ::RootState.add("sweep_finished", "scripts/sweep_state")
    finished.finish()
    dead("a finished state", finished)
    if ("lastKeyEvent" in ::SweepEvents)
        dead("a key event after its callback", ::SweepEvents.lastKeyEvent)
    if ("lastMouseEvent" in ::SweepEvents)
        dead("a mouse event after its callback", ::SweepEvents.lastMouseEvent)
    return world
}

local function isNative(value) {
    return type(value) == "function" && value.getinfos().native
}

/// The native functions that the engine put into a table, or into the levels below it, as entities and states have.
local function addTableFunctions(label, table, targets) {
    local seen = {}
    for (local level = table; level; level = level.getdelegate()) {
        foreach (key, value in level) {
            if (isNative(value) && !(key in seen)) {
                seen[key] <- true
                targets.append({name = "<" + label + ">." + key, label = label, key = key})
            }
        }
    }
}

return {
    m_targets = null
    m_world = null
    m_plain = null
    m_natives = null

    /// Collects the targets: the published functions and properties, and the members of the instances that scripts
    /// get without a published class. Returns their number.
    function prepare(published, natives) {
        m_natives = natives
        m_plain = makePlainValues()
        m_world = makeWorld()
        local list = []
        local classesSeen = {}
        foreach (entry in published) {
            if (entry.isProperty) {
                list.append({name = entry.name, property = entry.key, ownerClass = entry.owner})
            } else if (isNative(entry.value) && entry.owner != ::RootState) {
                // The root state's functions are those of every state, and are swept on a child: ending the root would
                // end the game.
                list.append({name = entry.name, call = entry.value, receiver = entry.owner})
            }
            if (type(entry.value) == "class")
                classesSeen[entry.value] <- true
        }
        // The binding layer's own methods of every class, and the classes that are not published.
        foreach (candidate in m_world.live) {
            local value = candidate.value
            if (type(value) == "table") {
                addTableFunctions(candidate.label, value, list)
                continue
            }
            if (type(value) != "instance" || value.getclass() in classesSeen)
                continue
            local ownerClass = value.getclass()
            classesSeen[ownerClass] <- true
            foreach (key, member in ownerClass) {
                if (isNative(member))
                    list.append({name = "<" + candidate.label + ">." + key, call = member, label = candidate.label})
            }
            foreach (key in natives.propertiesOf(ownerClass))
                list.append({name = "<" + candidate.label + ">." + key, property = key, ownerClass = ownerClass})
        }
        foreach (ownerClass, _ in classesSeen) {
            foreach (key in ["constructor", "_get", "_set", "_cloned"]) {
                if (key in ownerClass)
                    list.append({name = "<class>." + key, call = ownerClass[key], receiver = ownerClass})
            }
        }
        m_targets = list
        return list.len()
    }

    function getName(index) {
        return m_targets[index].name
    }

    /// Calls one target in every way; the world is made again first, since the last one may have destroyed it.
    function run(index) {
        m_world = makeWorld()
        local values = clone m_plain
        local receivers = [null, {}, ::getroottable()]
        foreach (sample in m_world.live) {
            values.append(sample.value)
            receivers.append(sample.value)
        }
        foreach (sample in m_world.dead) {
            values.append(sample.value)
            receivers.append(sample.value)
        }
        local target = m_targets[index]
        if ("property" in target)
            return sweepProperty(target, values)
        // What the target was found on is gone with the old world; its twin in the new one takes its place.
        local call = "call" in target ? target.call : null
        local receiver = "receiver" in target ? target.receiver : null
        if ("label" in target) {
            foreach (sample in m_world.live) {
                if (sample.label == target.label)
                    receiver = sample.value
            }
            if ("key" in target)
                call = receiver[target.key]
        }
        if (type(receiver) == "class") {
            foreach (sample in m_world.live) {
                if (type(sample.value) == "instance" && sample.value.getclass() == receiver)
                    receiver = sample.value
            }
        }
        receivers.insert(0, receiver)
        return sweepCall(call, values, receivers) + sweepFromWorkingCalls(call, values, receiver)
    }

    function sweepCall(call, values, receivers) {
        local calls = 0
        local mainReceiver = receivers[0]
        for (local count = 0; count <= kMaxArguments; ++count) {
            foreach (index, _ in values) {
                local arguments = [index % 2 == 0 ? mainReceiver : receivers[(index / 2) % receivers.len()]]
                for (local position = 0; position < count; ++position)
                    arguments.append(values[(index + position * kStride) % values.len()])
                try {
                    call.acall(arguments)
                } catch (error) {
                }
                ++calls
                if (count == 0)
                    break
                if (m_natives.getSeconds() > kSecondsForEachTarget)
                    return calls
            }
        }
        // The same value in every place reaches the checks between arguments, such as a size and its area.
        foreach (value in values) {
            local arguments = [mainReceiver]
            for (local position = 0; position < 3; ++position)
                arguments.append(value)
            try {
                call.acall(arguments)
            } catch (error) {
            }
            ++calls
        }
        return calls
    }

    /// Looks for calls that work among those of plausible arguments, then varies each argument of those in turn, so
    /// that the checks of one argument are reached while the others pass theirs.
    function sweepFromWorkingCalls(call, values, receiver) {
        local calls = 0
        local plausible = [1, 2, 0.5, "moss_1", "scripts/sweep_unit", true, function(...) { return true }]
        plausible.extend(makeCallbacks())
        foreach (sample in m_world.live)
            plausible.append(sample.value)
        local working = {}
        local seed = 12345
        for (local attempt = 0; attempt < kAttempts && working.len() <= kMaxArguments; ++attempt) {
            if (m_natives.getSeconds() > kSecondsForEachTarget)
                return calls
            local count = attempt % (kMaxArguments + 1)
            if (count in working)
                continue
            local arguments = [receiver]
            for (local position = 0; position < count; ++position) {
                seed = (seed * 1103515245 + 12345) & 0x7fffffff
                arguments.append(plausible[(seed >> 8) % plausible.len()])
            }
            ++calls
            try {
                call.acall(arguments)
                working[count] <- arguments
            } catch (error) {
            }
        }
        foreach (count, arguments in working) {
            // From a coroutine, whose callbacks may suspend it.
            try {
                ::newthread(@() call.acall(arguments)).call()
            } catch (error) {
            }
            ++calls
            for (local position = 1; position <= count; ++position) {
                foreach (value in values) {
                    local varied = clone arguments
                    varied[position] = value
                    try {
                        call.acall(varied)
                    } catch (error) {
                    }
                    ++calls
                }
                if (m_natives.getSeconds() > kSecondsForEachTarget)
                    return calls
            }
        }
        return calls
    }

    function sweepProperty(target, values) {
        local calls = 0
        local ownerClass = target.ownerClass
        local own = []
        foreach (sample in m_world.live) {
            if (type(sample.value) == "instance" && sample.value.getclass() == ownerClass)
                own.append(sample.value)
        }
        foreach (sample in m_world.dead) {
            if (type(sample.value) == "instance" && sample.value.getclass() == ownerClass)
                own.append(sample.value)
        }
        try {
            own.append(ownerClass())
        } catch (error) {
        }
        foreach (receiver in own) {
            foreach (value in values) {
                try {
                    local ignored = receiver[target.property]
                } catch (error) {
                }
                try {
                    receiver[target.property] = value
                } catch (error) {
                }
                calls += 2
            }
        }
        return calls
    }
}
