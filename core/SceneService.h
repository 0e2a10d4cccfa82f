#pragma once
// How the game's shared services (the tables, the settings store, the sound bank, the event
// bus) are found: each registers in the services of the world that owns its scene, and
// everything else asks that world. The class-level fields the game's design names
// (`HelperData::data`, `AudioController::instance`, `Constants::instance`) are views of those
// slots, for code that has no component to start from.
//
// Registration is "register, or destroy a second copy": a service created while a live one of
// its kind is registered in the same world destroys its own scene object.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <string>
#include <string_view>

/// The creation order of the services: each is created before the components that read it in
/// their own creation step. Everything else keeps the default order 0.
namespace kServiceOrder {
/// The tables: the resource-name hook is in place before any component loads a resource.
inline constexpr int Tables = -250;
/// The settings store: the sound bank (and others) read it as they are created.
inline constexpr int Settings = -200;
} // namespace kServiceOrder

/// The world the class-level fields and the bus's static operations read, which have no
/// component to start from: the world running now. The one use of World::Current in the game.
inline engine::World* ServiceWorld() {
    return engine::World::Current();
}

/// The registration and look-up that the tables, the store and the bank share. T names itself
/// with kServiceName and kServiceHint (see engine/scene/services.h).
template <class T> class SceneService {
public:
    /// Registers self in its world, unless a live T is registered there already: then self's
    /// scene object is destroyed and false returned.
    static bool Register(T& self) {
        engine::Services& services = self.GetWorld().GetServices();
        T* registered = services.template Find<T>();
        if (registered != nullptr && registered != &self) {
            self.Object().Destroy();
            return false;
        }
        services.Provide(self);
        return true;
    }
    /// The T of world, or nullptr.
    static T* Of(const engine::World& world) { return world.GetServices().template Find<T>(); }
    /// The T of asker's world; when there is none, one error line naming it and how to add it.
    static T* Require(const engine::Component& asker) {
        return asker.GetWorld().GetServices().template Require<T>(DescribeAsker(asker));
    }

    /// The T of the world running now, for code with no component at hand; when there is
    /// none, one error line naming asker, the service and how to add it.
    static T* Require(std::string_view asker) {
        const engine::World* world = ServiceWorld();
        if (world == nullptr) {
            return nullptr;
        }
        return world->GetServices().template Require<T>("\"" + std::string(asker) + "\"");
    }

private:
    static std::string DescribeAsker(const engine::Component& asker) {
        return "\"" + asker.Object().Name() + "\"";
    }
};

/// A class-level field that reads the current world's registered T: none when there is no
/// world, no T, or its object was destroyed. Reads like the handle it replaces.
template <class T> class ServiceView {
public:
    /// The registered T, or nullptr.
    T* Get() const {
        const engine::World* world = ServiceWorld();
        return world != nullptr ? world->GetServices().template Find<T>() : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// For code that keeps what it read as a handle.
    operator engine::Handle<T>() const { return Get(); }
};
