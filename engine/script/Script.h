#pragma once

#include "engine/script/ScriptTable.h"
#include "engine/tools/ReferenceCounter.h"

#include <set>

namespace kro::script {

/// One script file that has been run, and the class it defines. Only the ScriptManager makes one.
///
/// Only bridges count as references; when the last of them goes, the script is unloaded.
class Script final : public tools::ReferenceCounterEx {
public:
    static constexpr std::string_view kSourceExtension = "nut";
    static constexpr std::string_view kCompiledExtension = "cnut";

    explicit Script(std::string fileName);
    ~Script() override;

    /// Runs the source or the compiled file beside it, whichever is newer, and refreshes the class's living instances.
    /// After running the source it writes the compiled form. Throws ScriptLoadException; when only the writing has
    /// failed, the script is loaded all the same.
    void load();
    [[nodiscard]] bool isLoaded() const { return m_isLoaded; }
    [[nodiscard]] bool isClass() const { return m_class.isClass(); }

    [[nodiscard]] const ScriptTable& getScriptTable() const { return m_class; }

    /// A new, registered instance whose "create" has run; for a script without a class, an empty table.
    [[nodiscard]] ScriptTable createInstance();

    void addDependant(const std::string& name) { m_dependants.insert(name); }
    void logDependencies() const;

    [[nodiscard]] static std::string compiledFileName(const std::string& fileName);
    /// Where the compiled form is written: in a tree of its own in the writable folder, ready for shipping.
    [[nodiscard]] static std::string compiledWritePath(std::string_view compiledName);

    void onLastRelease() override;

private:
    void run(const std::string& path, const Object& program);
    void reloadInstances() const;

    std::string m_fileName;
    ScriptTable m_class;
    /// The scripts that inherit from this one.
    std::set<std::string> m_dependants;
    std::uint32_t m_instanceCounter = 0;
    bool m_isLoaded = false;
};

} // namespace kro::script
