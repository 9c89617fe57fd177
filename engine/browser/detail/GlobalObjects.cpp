/*
 * Keeps a list of named objects with their methods and writes it as JSON. An object's id follows
 * from its position in the list, so entries are only ever appended.
 */
#include "engine/browser/detail/GlobalObjects.h"

#include "engine/browser/detail/Json.h"

#include <algorithm>

namespace kro::browser::detail {

int GlobalObjects::slotOf(const std::string& name)
{
    const auto slot = std::ranges::find(m_globals, name, &Global::name) - m_globals.begin();
    // For a new name `slot` is the old size, which is the index that the new entry gets.
    if (slot == std::ssize(m_globals))
        m_globals.push_back({name, {}});
    return static_cast<int>(slot);
}

bool GlobalObjects::declareMethod(RemoteId object, const std::string& name, bool hasResult)
{
    // Id 0 belongs to no slot: the subtraction goes below zero, which compares as a huge number
    // and is refused.
    const RemoteId slot = object - idOfSlot(0);
    if (slot >= m_globals.size())
        return false;
    // Declaring a method again replaces its flag.
    m_globals[slot].methods[name] = hasResult;
    return true;
}

std::string GlobalObjects::toJson() const
{
    // One object "a" with id 1 and a method "f" that has a result gives `[["a",1,[["f",true]]]]`.
    std::string json = "[";
    const auto openNamedElement = [&json](const std::string& name) {
        // A text that ends in an opening bracket has no element at this level yet, so no comma is
        // due.
        json += json.ends_with('[') ? "[" : ",[";
        appendJsonString(json, name);
    };
    int slot = 0;
    for (const Global& global : m_globals) {
        openNamedElement(global.name);
        json += ',' + std::to_string(idOfSlot(slot++)) + ",[";
        for (const auto& [method, hasResult] : global.methods) {
            openNamedElement(method);
            json += hasResult ? ",true]" : ",false]";
        }
        json += "]]";
    }
    return json + ']';
}

} // namespace kro::browser::detail
