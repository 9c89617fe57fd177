/*
 * Numbers and strings are hashed by their content, while objects that can be weakly referenced get
 * a counter number, remembered under the weak reference's identity.
 */
#include "engine/script/ObjectHashes.h"

#include "engine/script/binding/Conversion.h"
#include "engine/tools/Hash.h"

namespace kro::script {

std::uint32_t ObjectHashes::hashObject(const Object& value)
{
    if (value.isNumber())
        return value.as<std::uint32_t>();
    if (value.isString())
        return static_cast<std::uint32_t>(tools::hashString(value.as<std::string>()));

    Object weakReference = value.makeWeak();
    if (weakReference.getType() != Type::WeakReference)
        return value.isTrue() ? 1 : 0;

    // Sweeping scales with the survivors: 600 left after a sweep put the next one at 1200 entries.
    if (m_entries.size() >= m_sweepSize) {
        std::erase_if(m_entries, [](const auto& entry) { return entry.second.weakReference.lock().isNull(); });
        m_sweepSize = std::max(kFirstSweepSize, 2 * m_entries.size());
    }
    const auto [entry, isNew] = m_entries.try_emplace(weakReference.getIdentity());
    if (isNew)
        entry->second = {std::move(weakReference), ++m_lastHash};
    return entry->second.hash;
}

} // namespace kro::script
