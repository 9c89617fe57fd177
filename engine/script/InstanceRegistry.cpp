/*
 * Names script instances, finds them again by name and forgets them when they end. add files a
 * weak reference under class and name and puts a release hook into the instance; the hook later
 * calls releaseInstance, which removes the name from its class and from the reload listeners.
 * Lookups lock the weak reference, so an ended instance counts as absent even while its entry
 * remains.
 */
#include "engine/script/InstanceRegistry.h"

#include "engine/script/ScriptException.h"
#include "engine/script/binding/Machine.h"
#include "engine/tools/Log.h"

namespace kro::script {

namespace {

constexpr char kNumberSeparator = '@';
constexpr std::string_view kReleaseHookKey = "_release_hook_DO_NOT_delete_it_";

} // namespace

std::string InstanceRegistry::add(const Table& instance, const std::string& className, std::uint32_t& counter)
{
    auto& instances = m_classes[className];
    std::string name;
    // With "Orc@1" and "Orc@2" registered and the counter at 0, this ends at "Orc@3" and leaves
    // the counter at 3. A name stays taken until its entry is erased, even if the instance is
    // already gone.
    do
        name = tools::concat(className, kNumberSeparator, ++counter);
    while (instances.contains(name));

    instances.emplace(name, instance.makeWeak());
    // The hook runs after add has returned, so it holds copies of both strings. It also holds the
    // address of this registry, which must therefore stay where it is while hooks exist.
    instance.set(kReleaseHookKey,
                 Machine::instance().createReleaseHook([this, className, name] { releaseInstance(className, name); }));
    return name;
}

Table InstanceRegistry::getInstance(const std::string& name) const
{
    // The last separator counts, so a class name may contain one itself: "A@B@2" belongs to class
    // "A@B". A separator at the very front would leave no class name and is turned away.
    const std::size_t separator = name.rfind(kNumberSeparator);
    if (separator == std::string::npos || separator == 0) {
        tools::logDebug(kLogTag, "No Script class for instance: \"", name, "\" found.");
        return {};
    }
    // The inner map is keyed by the full name, class and number together, so the name is passed on
    // whole.
    Table instance = find(name.substr(0, separator), name);
    if (!instance)
        tools::logDebug(kLogTag, "Script instance \"", name, "\" not found.");
    return instance;
}

std::vector<std::string> InstanceRegistry::getInstanceNames(const std::string& className) const
{
    std::vector<std::string> names;
    if (const auto entry = m_classes.find(className); entry != m_classes.end()) {
        for (const auto& [name, instance] : entry->second) {
            if (!instance.lock().isNull())
                names.push_back(name);
        }
    }
    return names;
}

Table InstanceRegistry::find(const std::string& className, const std::string& name) const
{
    const auto entry = m_classes.find(className);
    if (entry == m_classes.end())
        return {};
    const auto instance = entry->second.find(name);
    return instance == entry->second.end() ? Table() : Table(instance->second.lock());
}

void InstanceRegistry::listClasses() const
{
    // Classes whose instances have all ended are listed too, because releaseInstance leaves the
    // class entry in place.
    tools::logDebug(kLogTag, "Script class names:");
    for (const auto& entry : m_classes)
        tools::logDebug(kLogTag, " + \"", entry.first, "\"");
}

void InstanceRegistry::listInstances(const std::string& className) const
{
    const std::vector<std::string> names = getInstanceNames(className);
    if (names.empty()) {
        tools::logDebug(kLogTag, "No Script instance(s) for class: \"", className, "\" found.");
        return;
    }
    tools::logDebug(kLogTag, "Script instance(s) for class: \"", className, "\":");
    for (const std::string& name : names)
        tools::logDebug(kLogTag, " + \"", name, "\"");
}

void InstanceRegistry::addReloadListener(const std::string& listener, const std::string& instanceName)
{
    m_reloadListeners[listener].insert(instanceName);
}

void InstanceRegistry::removeReloadListener(const std::string& listener, const std::string& instanceName)
{
    const auto entry = m_reloadListeners.find(listener);
    if (entry == m_reloadListeners.end())
        return;
    entry->second.erase(instanceName);
    if (entry->second.empty())
        m_reloadListeners.erase(entry);
}

void InstanceRegistry::releaseInstance(const std::string& className, const std::string& name)
{
    // An instance may be recorded under several listeners, so each set is searched. A set that
    // becomes empty here keeps its place in the map, since erasing it would upset the running
    // loop.
    for (auto& [listener, names] : m_reloadListeners) {
        if (names.erase(name) != 0) {
            tools::logDebug(kLogTag, "Script UI reload listener \"", listener, "\" for instance \"", name,
                            "\" released.");
        }
    }
    m_classes[className].erase(name);
}

} // namespace kro::script
