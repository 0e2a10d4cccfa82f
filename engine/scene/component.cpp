#include "engine/scene/component.h"

#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

World& Component::GetWorld() const {
    return m_object->GetWorld();
}

void Component::SetOrder(int order) {
    m_order = order;
    // Before it is attached (a constructor setting its own order) the world sorts it on arrival.
    if (m_object) {
        GetWorld().m_componentsDirty = true;
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (!m_active) {
        LogError("A timed sequence cannot start on an inactive object: " + m_object->Name());
        return {};
    }
    World& world = GetWorld();
    std::erase_if(m_sequences, [](const auto& weak) { return weak.expired(); });
    SequenceHandle handle =
        world.Sequences().Start(*this, std::move(sequence), world.Time().frame, world.Time().now);
    if (handle.IsRunning()) {
        m_sequences.push_back(handle.m_state);
    }
    return handle;
}

void Component::StopSequence(const SequenceHandle& handle) {
    GetWorld().Sequences().Stop(handle);
}

void Component::StopAllSequences() {
    // Stopping may run coroutine frame destructors; work on a copy of the list.
    auto sequences = std::move(m_sequences);
    m_sequences.clear();
    for (auto& weak : sequences) {
        GetWorld().Sequences().Stop(SequenceHandle(weak));
    }
}

} // namespace engine
