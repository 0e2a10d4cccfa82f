/*
 * Finds services by type and logs each distinct missing-service message once.
 */
#include "engine/scene/services.h"

#include "engine/scene/log.h"

namespace engine {

void* Services::Lookup(std::type_index type) const {
    const auto it = m_slots.find(type);
    if (it == m_slots.end()) {
        return nullptr;
    }
    const Slot& slot = it->second;
    // An expired life token hides the stale pointer; the slot itself stays.
    return slot.lived && slot.life.expired() ? nullptr : slot.service;
}

void Services::ReportMissing(std::string_view asker, std::string_view name,
                             std::string_view hint) const {
    std::string line = std::string(asker) + " needs " + std::string(name) +
                       ", which this world does not have: " + std::string(hint);
    // The whole text is the key, so another asker gets its own line.
    if (m_reported.insert(line).second) {
        LogError(line);
    }
}

} // namespace engine
