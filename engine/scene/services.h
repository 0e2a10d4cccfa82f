#pragma once
// The services a world owns, one of each type: the physics stage, the audio system, and the
// game's own shared components (its bus, settings, tables, sound bank). Whoever needs one asks
// the world it lives in, never a global list.
//
// A service type names itself for the error line written when it is missing:
//   static constexpr std::string_view kServiceName = "the physics stage (engine::PhysicsStage)";
//   static constexpr std::string_view kServiceHint = "make one for the world before ...";
// Require writes that line once per world, service and asker, and returns nullptr; the asker
// then goes on without the service (no sound, no contacts) instead of failing.
//
// Components kept here are held by handle: one whose object was destroyed reads as missing.
// Other services (stages that live on the runner's stack) withdraw themselves when they go.
// Keep<T> is the one thing the world owns outright: a value that outlives every scene.

#include "engine/scene/handle.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace engine {

/// One slot per service type.
class Services {
public:
    /// Puts service in its type's slot, replacing whatever was there.
    template <class T> void Provide(T& service);
    /// Empties T's slot if it holds service.
    template <class T> void Withdraw(const T& service);
    /// The service of type T, or nullptr (a destroyed component reads as none).
    template <class T> T* Find() const;
    /// As Find; when missing, writes one error line (once per asker) naming the service and how
    /// to add it.
    template <class T> T* Require(std::string_view asker) const;
    /// A value of type T that the world keeps for its whole life (across scene loads), made on
    /// first use: for what a service hands on to its successor in the next scene.
    template <class T> T& Keep();

private:
    struct Slot {
        void* service = nullptr;
        bool lived = false; ///< held by handle: the life token decides
        std::weak_ptr<const void> life;
    };
    void* Lookup(std::type_index type) const;
    void ReportMissing(std::string_view asker, std::string_view name, std::string_view hint) const;

    std::map<std::type_index, Slot> m_slots;
    std::map<std::type_index, std::shared_ptr<void>> m_kept;
    mutable std::set<std::string> m_reported;
};

template <class T> void Services::Provide(T& service) {
    Slot slot{const_cast<std::remove_const_t<T>*>(&service), false, {}};
    if constexpr (std::is_base_of_v<Lived, T>) {
        slot.lived = true;
        slot.life = static_cast<const Lived&>(service).LifeToken();
    }
    m_slots[std::type_index(typeid(T))] = slot;
}

template <class T> void Services::Withdraw(const T& service) {
    const auto it = m_slots.find(std::type_index(typeid(T)));
    if (it != m_slots.end() && it->second.service == &service) {
        m_slots.erase(it);
    }
}

template <class T> T* Services::Find() const {
    return static_cast<T*>(Lookup(std::type_index(typeid(T))));
}

template <class T> T* Services::Require(std::string_view asker) const {
    T* service = Find<T>();
    if (service == nullptr) {
        ReportMissing(asker, T::kServiceName, T::kServiceHint);
    }
    return service;
}

template <class T> T& Services::Keep() {
    std::shared_ptr<void>& kept = m_kept[std::type_index(typeid(T))];
    if (!kept) {
        kept = std::make_shared<T>();
    }
    return *static_cast<T*>(kept.get());
}

} // namespace engine
