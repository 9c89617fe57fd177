// Named values. Every tile of both maps has an instance as its "Properties", so this class stays small.
tag_collection <- {
    m = {}

    function has(tag) { return tag in m }

    // Null for a tag that is not set.
    function get(tag) { return tag in m ? m[tag] : null }

    function set(tag, value = true) { m[tag] <- value }

    function remove(tag) { m.rawdelete(tag) }

    function clear() { m.clear() }
}
