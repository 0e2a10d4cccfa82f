#pragma once
// The event bus: components of a scene talk to each other only through named events.
//
// A component subscribes operations of its own when it becomes active and unsubscribes them
// when it becomes inactive; any code triggers an event by name with one payload, and every
// subscribed operation runs at once with it. Delivery is synchronous and nests: an event
// triggered by a listener is delivered completely before that listener goes on. Each scene
// carries one active EventManager; the static operations find it on first use.

#include "core/SceneService.h"

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// A value of the int-to-any payload shape: a boxed integer or a boxed float.
using AnyValue = std::variant<int, float>;

/// The one payload of a trigger, in one of the four shapes the events use.
class EventPayload {
public:
    using IntMap = std::map<int, int>;          ///< int keys to int values
    using AnyMap = std::map<int, AnyValue>;     ///< int keys to ints and floats ("PlaySound")
    using TextMap = std::map<int, std::string>; ///< int keys to texts
    using Shape = std::variant<std::monostate, IntMap, AnyMap, TextMap>;

    /// No payload (null).
    EventPayload() = default;
    /// A map from int keys to int values.
    EventPayload(IntMap values) : m_shape(std::move(values)) {}
    /// A map from int keys to values of any type.
    EventPayload(AnyMap values) : m_shape(std::move(values)) {}
    /// A map from int keys to texts.
    EventPayload(TextMap values) : m_shape(std::move(values)) {}

    /// True for the null payload.
    bool IsNone() const { return std::holds_alternative<std::monostate>(m_shape); }
    /// The int at key, from an int map or an int held by an any map; none otherwise.
    std::optional<int> Int(int key) const;
    /// The float at key from an any map (an int there is widened); none otherwise.
    std::optional<float> Float(int key) const;
    /// The text at key from a text map; none otherwise.
    /// @warning the view lives only as long as the payload, which lives only for the delivery.
    std::optional<std::string_view> Text(int key) const;
    /// The payload as the run trace shows it: "{0: 32, 1: 0.3}", "{0: \"Piece1\"}" or "null".
    std::string Describe() const;
    /// The payload itself, for listeners that look at its shape.
    const Shape& GetShape() const { return m_shape; }

private:
    Shape m_shape;
};

/// A subscription's target: an operation of a receiver that takes the payload.
/// Two listeners are equal when they name the same receiver and operation, whichever listener
/// values carried them; so a listener built afresh for StopListening finds the subscribed one.
class EventListener {
public:
    /// Binds operation of receiver; a receiver that is a scene component is skipped once it
    /// has been destroyed.
    template <class R, class C>
    requires std::derived_from<R, C> EventListener(R& receiver,
                                                   void (C::*operation)(const EventPayload&))
        : m_binding(std::make_shared<Member<C>>(static_cast<C&>(receiver), operation)) {}

    /// Runs the operation on its receiver, unless the receiver is gone.
    void operator()(const EventPayload& payload) const { m_binding->Call(payload); }
    /// Same receiver and same operation.
    bool operator==(const EventListener& other) const { return m_binding->Same(*other.m_binding); }

private:
    struct Binding {
        virtual ~Binding() = default;
        virtual void Call(const EventPayload& payload) const = 0;
        virtual bool Same(const Binding& other) const = 0;
    };

    template <class C> struct Member final : Binding {
        Member(C& r, void (C::*op)(const EventPayload&)) : receiver(&r), operation(op) {
            if constexpr (std::derived_from<C, engine::Lived>) {
                life = r.LifeToken();
            }
        }
        void Call(const EventPayload& payload) const override {
            if constexpr (std::derived_from<C, engine::Lived>) {
                if (life.expired()) {
                    return;
                }
            }
            (receiver->*operation)(payload);
        }
        bool Same(const Binding& other) const override {
            const auto* o = dynamic_cast<const Member*>(&other);
            return o != nullptr && o->receiver == receiver && o->operation == operation;
        }
        C* receiver;
        void (C::*operation)(const EventPayload&);
        std::weak_ptr<const void> life;
    };

    std::shared_ptr<const Binding> m_binding;
};

/// The multicast list of one event: its registrations in the order they were added.
class GameEvent {
public:
    /// Appends a registration, also when an equal one is already there.
    void AddListener(EventListener listener);
    /// Deletes every registration equal to listener.
    void RemoveListener(const EventListener& listener);
    /// Calls every registration in order; changes made meanwhile apply from the next call.
    void Invoke(const EventPayload& payload) const;
    /// Number of registrations.
    std::size_t ListenerCount() const { return m_listeners.size(); }

private:
    std::vector<EventListener> m_listeners;
};

/// The bus component of a scene; all of its operations are static.
class EventManager : public engine::Component {
public:
    /// Event name (exact, case-sensitive) to its event; none until Init. Entries stay for good.
    std::optional<std::map<std::string, GameEvent, std::less<>>> eventDictionary;

    /// The bus of the current scene, found in the scene on first use; none (after logging an
    /// error) when the scene has no active bus.
    static EventManager* instance();
    /// Creates eventDictionary, empty, if it does not exist yet.
    void Init();
    /// Subscribes listener to eventName; without a bus nothing is registered.
    static void StartListening(std::string_view eventName, EventListener listener);
    /// Unsubscribes every registration equal to listener; silent, and no search, while no bus
    /// has been found or the last one found is gone.
    static void StopListening(std::string_view eventName, const EventListener& listener);
    /// Delivers payload to every listener of eventName before returning.
    static void TriggerEvent(std::string_view eventName, const EventPayload& payload = {});

    /// One row of a component's table of the events it listens to: the event and its listener.
    template <class C> struct Subscription {
        std::string_view eventName;
        void (C::*listener)(const EventPayload&);
    };
    /// Subscribes receiver's listeners to their events, in the table's order.
    template <class C, std::size_t N>
    static void StartListening(C& receiver, const std::array<Subscription<C>, N>& table) {
        for (const auto& [name, listener] : table) {
            StartListening(name, {receiver, listener});
        }
    }
    /// Unsubscribes them again.
    template <class C, std::size_t N>
    static void StopListening(C& receiver, const std::array<Subscription<C>, N>& table) {
        for (const auto& [name, listener] : table) {
            StopListening(name, {receiver, listener});
        }
    }

private:
    /// The bus last found, kept in the world's services; reads as none once its scene object
    /// is destroyed.
    static ServiceView<EventManager> eventManager;
};
