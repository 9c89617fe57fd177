#pragma once

#include "engine/script/binding/Table.h"

#include <map>
#include <set>

namespace kro::script {

/// Knows the living script instances by class and name ("Orc@1") without keeping them alive. It must outlive the
/// machine, which tells it of their end.
class InstanceRegistry {
public:
    /// Names the instance with the next free number after `counter`, which is advanced to it.
    std::string add(const Table& instance, const std::string& className, std::uint32_t& counter);

    /// Null, after a debug line, when no such instance lives.
    [[nodiscard]] Table getInstance(const std::string& name) const;
    /// In the order of their names.
    [[nodiscard]] std::vector<std::string> getInstanceNames(const std::string& className) const;
    /// Null when no such instance lives.
    [[nodiscard]] Table find(const std::string& className, const std::string& name) const;

    // Both write to the log.
    void listClasses() const;
    void listInstances(const std::string& className) const;

    // The pairs are only recorded, until the instance ends.
    void addReloadListener(const std::string& listener, const std::string& instanceName);
    void removeReloadListener(const std::string& listener, const std::string& instanceName);

private:
    void releaseInstance(const std::string& className, const std::string& name);

    /// Weak references, because a clone shares its original's release hook and so can delay it.
    std::map<std::string, std::map<std::string, Object>> m_classes;
    std::map<std::string, std::set<std::string>> m_reloadListeners;
};

} // namespace kro::script
