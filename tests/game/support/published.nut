// Finds what the engine and the game publish, in the running machine, so that what is bound later is found too.
// Returns a table of two functions; see Published.h.

local function isPlainTable(value) {
    return type(value) == "table"
}

/// Appends the members of `owner` that are its own, as {name, owner, key, value, isProperty}, and those of the tables
/// among them.
local addMembers = null
addMembers = function(ownerName, owner, classes, entries) {
    if (isPlainTable(owner)) {
        foreach (key, value in owner) {
            local name = ownerName + "." + key
            entries.append({name = name, owner = owner, key = key, value = value, isProperty = false})
            if (isPlainTable(value) && value != owner)
                addMembers(name, value, classes, entries)
        }
        return
    }
    local parent = owner.getbase()
    foreach (key, value in owner) {
        if (parent && key in parent && parent[key] == value)
            continue
        entries.append({name = ownerName + "." + key, owner = owner, key = key, value = value, isProperty = false})
    }
    foreach (key in classes.propertiesOf(owner)) {
        if (parent && classes.propertiesOf(parent).find(key) != null)
            continue
        entries.append({name = ownerName + "." + key, owner = owner, key = key, value = null, isProperty = true})
    }
}

local function isNative(value) {
    return type(value) == "function" && value.getinfos().native
}

/// What the engine adds to a table that a script made, as it does to the root state: its functions and the texts that
/// name the instance. What the script wrote itself is not published.
local function listEngineSlots(table) {
    local keys = []
    if (!isPlainTable(table))
        return keys
    foreach (key, value in table) {
        if (type(key) == "string" && (isNative(value) || type(value) == "string"))
            keys.append(key)
    }
    return keys.filter(@(index, key) isNative(table[key])).len() > 0 ? keys : []
}

return {
    /// Everything published: the globals of the root and the constant table that `standard` (a bare machine's names)
    /// and `own` (what the game's scripts define) lack, then the members of the tables and classes among them.
    function list(standard, own, classes) {
        local entries = []
        foreach (where in [getroottable(), getconsttable()]) {
            local names = []
            foreach (key, value in where) {
                if (!(key in standard) && (!(key in own) || listEngineSlots(value).len() > 0))
                    names.append(key)
            }
            names.sort()
            foreach (key in names) {
                local value = where[key]
                entries.append({name = key, owner = where, key = key, value = value, isProperty = false})
                if (key in own) {
                    foreach (slot in listEngineSlots(value)) {
                        entries.append({name = key + "." + slot, owner = value, key = slot, value = value[slot],
                                        isProperty = false})
                    }
                } else if (isPlainTable(value) || type(value) == "class")
                    addMembers(key, value, classes, entries)
            }
        }
        return entries
    }

    /// The names of `list`, in the form of the reference's headings.
    function names(entries) {
        return entries.map(@(entry) entry.name)
    }
}
