/*
 * Moves a component through its lifecycle and ties its timed sequences to the time it is active.
 * The m_created and m_active flags decide which hooks run, so a repeated call does not run a hook
 * twice. The world's sequence runner starts and stops the sequences; only weak references are kept
 * here.
 */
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

void Component::BecomeLive() {
    if (!m_object->IsLive()) {
        return;
    }
    if (!m_created) {
        m_created = true;
        OnCreated();
    }
    // OnCreated may have taken the object out of play or activated this component through a nested
    // call, so both are checked again.
    if (!m_active && m_object->IsLive()) {
        m_active = true;
        OnActivated();
    }
}

void Component::BecomeInactive() {
    if (!m_active) {
        return;
    }
    // Cleared before the hook, so StartSequence called from OnDeactivated is refused and a nested
    // call returns at once.
    m_active = false;
    StopAllSequences();
    OnDeactivated();
}

void Component::BecomeDestroyed() {
    if (m_created) {
        OnDestroyed();
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (!m_active) {
        LogError("A timed sequence cannot start on an inactive object: " + m_object->Name());
        return {};
    }
    World& world = GetWorld();
    // Drops entries whose state is gone, or the list would grow with each start.
    std::erase_if(m_sequences, [](const auto& weak) { return weak.expired(); });
    SequenceHandle handle =
        world.Sequences().Start(*this, std::move(sequence), world.Time().frame, world.Time().now);
    // A sequence that already ended in its first step needs no tracking.
    if (handle.IsRunning()) {
        m_sequences.push_back(handle.m_state);
    }
    return handle;
}

void Component::StopSequence(const SequenceHandle& handle) {
    GetWorld().Sequences().Stop(handle);
}

void Component::RestartSequence(SequenceHandle& handle, Sequence sequence) {
    StopSequence(handle);
    handle = StartSequence(std::move(sequence));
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
