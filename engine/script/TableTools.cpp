/*
 * Copies nested containers and merges a freshly loaded class into a living instance. Both jobs
 * work through a list or stack of their own instead of recursing, so deep nesting does not use up
 * the native stack, and both recognise containers by identity, so cycles end. Cloning copies
 * whatever the shallow clone yields, while copies made for a merge leave out some types and bind
 * functions to the instance. Parent levels are nested tables, so a merge reaches them like other
 * containers.
 */
#include "engine/script/TableTools.h"

#include "engine/tools/FunctionRef.h"

#include <unordered_map>
#include <unordered_set>

namespace kro::script {

namespace {

bool isContainer(Type type)
{
    return type == Type::Table || type == Type::Array;
}

bool isScriptFunction(Type type)
{
    return type == Type::Closure;
}

// No value means that the key is missing or past the end of the array, which differs from a slot
// that holds null.
std::optional<Object> findSlot(const Object& container, const Object& key)
{
    if (container.isTable())
        return Table(container).findOwn(key);
    const Array array(container);
    const auto index = key.as<std::size_t>();
    return index < array.size() ? std::optional(array.get(index)) : std::nullopt;
}

// An array must already be long enough. Callers see to it by creating the copy at full size or by
// growing the target first.
void store(const Object& container, const Object& key, const Object& value)
{
    if (container.isTable())
        Table(container).set(key, value);
    else
        Array(container).set(key.as<std::size_t>(), value);
}

/// Copies a container by `copyShallow` and replaces the containers inside the copy in the same way, depth first.
class DeepCopy {
public:
    using ShallowCopy = tools::FunctionRef<Object(const Object&)>;

    static Object of(const Object& root, ShallowCopy copyShallow)
    {
        DeepCopy walk(copyShallow);
        Object copy = walk.enter(root);
        while (!walk.m_path.empty())
            walk.step();
        return copy;
    }

private:
    /// Containers that share their contents level after level would otherwise double the work with each level.
    static constexpr int kMaxRepeatedCopies = 100'000;

    struct Visit {
        /// Held so that its identity stays taken.
        Object original;
        // Until step() replaces them, the containers inside still are the originals.
        Object copy;
        // True while the visit is on the path, when its copy may still be incomplete.
        bool isOpen = true;
        // Set when something inside refers to a container still open, or to one with this mark.
        // Copying such a container again could go round the cycle anew.
        bool leadsIntoCycle = false;
    };

    struct Level {
        Visit* visit;
        std::vector<Slot> containers;
        std::size_t next = 0;
    };

    explicit DeepCopy(ShallowCopy copyShallow) : m_copyShallow(copyShallow) {}

    Object enter(const Object& original)
    {
        // A repeated copy overwrites the earlier visit. That one is closed, so no level on the
        // path still points to it.
        Visit& visit = m_visits[original.getIdentity()] = {original, m_copyShallow(original)};
        m_path.push_back({&visit, visit.copy.getSlots(isContainer)});
        return visit.copy;
    }

    void step()
    {
        Level& level = m_path.back();
        Visit& visit = *level.visit;
        if (level.next < level.containers.size()) {
            // The slot is taken out and `next` advanced before copyOf, which may push to m_path
            // and so move `level` in memory. `visit` lives in the map and stays valid.
            const Slot slot = std::move(level.containers[level.next++]);
            store(visit.copy, slot.key, copyOf(slot.value, visit));
            return;
        }
        visit.isOpen = false;
        m_path.pop_back();
        if (!m_path.empty())
            m_path.back().visit->leadsIntoCycle |= visit.leadsIntoCycle;
    }

    // With {a = x, b = x}, x is finished when b is reached, so it is copied again and the two
    // slots stay independent. With t.self = t, t is still open, so its unfinished copy is returned
    // and the copy refers to itself just as the original does.
    Object copyOf(const Object& original, Visit& parent)
    {
        const auto found = m_visits.find(original.getIdentity());
        if (found == m_visits.end())
            return enter(original);

        const Visit& earlier = found->second;
        if (earlier.isOpen || earlier.leadsIntoCycle) {
            parent.leadsIntoCycle = true;
        } else if (m_repeatedCopies < kMaxRepeatedCopies) {
            // Twenty tables, each holding the next one twice, would ask for over a million copies.
            // Once the limit is reached, later repeats share the earlier copy.
            ++m_repeatedCopies;
            return enter(original);
        }
        return earlier.copy;
    }

    ShallowCopy m_copyShallow;
    // Elements of this map keep their address when it grows, which the pointers in m_path rely on.
    std::unordered_map<std::uint64_t, Visit> m_visits;
    std::vector<Level> m_path;
    int m_repeatedCopies = 0;
};

/// Native functions, classes, instances and the like are not carried into a living instance.
bool isCarriedOver(Type type)
{
    return type == Type::Null || type == Type::Bool || type == Type::Integer || type == Type::Float ||
           type == Type::String || isContainer(type) || isScriptFunction(type);
}

Object copyContainer(const Object& container, const Table& instance)
{
    return DeepCopy::of(container, [&instance](const Object& source) {
        // An array gets its full size at once, so that elements keep their indices even where some
        // are left out.
        Object target = source.isTable() ? Object(Table::create()) : Array::create(Array(source).size());
        for (const Slot& slot : source.getSlots(isCarriedOver))
            store(target, slot.key, slot.value.bindTo(instance));
        return target;
    });
}

Object copyScriptValue(const Object& value, const Table& instance)
{
    return isContainer(value.getType()) ? copyContainer(value, instance) : value.bindTo(instance);
}

// Data that the instance added for itself stays; just script functions that the new class no
// longer has go. In an array the slot is set to null, since removing it would shift the later
// indices.
void removeStaleFunctions(const Object& target, const Object& source)
{
    for (const Slot& slot : target.getSlots(isScriptFunction)) {
        if (findSlot(source, slot.key))
            continue;
        if (target.isTable())
            Table(target).remove(slot.key);
        else
            store(target, slot.key, {});
    }
}

} // namespace

Table cloneTable(const Table& table)
{
    return Table(DeepCopy::of(table, [](const Object& original) {
        // Only a table's own _cloned can make the clone fail.
        Object copy = original.clone();
        // An empty table stands in for a failed clone, so the rest of the copy can go on.
        return copy.isNull() ? Table::create() : copy;
    }));
}

void mergeIntoInstance(const Table& classTable, const Table& instance)
{
    struct Merge {
        Object source;
        Object target;
    };
    // Finished merges stay in the list, so that the identities of their targets stay taken.
    std::vector<Merge> merges{{classTable, instance}};
    // Each target is merged once, with the first source that reaches it. The instance is entered
    // up front, so a reference back to it does not start over.
    std::unordered_set<std::uint64_t> targets{instance.getIdentity()};

    for (std::size_t next = 0; next < merges.size(); ++next) {
        // Taken by value, because the push_back below may move the elements of `merges`.
        const auto [source, target] = merges[next];
        // Arrays grow but do not shrink: an instance with 2 elements gets 4 from a class with 4,
        // while one with 6 keeps them all.
        if (const std::size_t length = Array(source).size(); Array(target).size() < length)
            Array(target).resize(length);
        removeStaleFunctions(target, source);

        for (const auto& [key, value] : source.getSlots(isCarriedOver)) {
            const Type type = value.getType();
            const Object present = findSlot(target, key).value_or(Object());
            // The instance keeps its own value if the type is unchanged: class {hp = 100, speed =
            // 5} merged into {hp = 40} gives hp 40 and speed 5. Functions are replaced each time,
            // and so is a value whose type has changed. Null in the class overwrites nothing.
            // Containers of the same type are queued and merged slot by slot.
            if (type != Type::Null && (present.getType() != type || isScriptFunction(type)))
                store(target, key, copyScriptValue(value, instance));
            else if (isContainer(type) && targets.insert(present.getIdentity()).second)
                merges.push_back({value, present});
        }
    }
}

} // namespace kro::script
