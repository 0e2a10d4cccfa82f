/*
 * Delivers named events to their listeners and finds the bus that holds them. The static
 * operations reach the bus through instance(), which searches the scene when no live one is known,
 * publishes it in the world's services and creates its dictionary. StartListening adds an event's
 * entry on demand; TriggerEvent writes a trace line, then invokes that entry. Payload readers
 * answer none for a wrong shape or a missing key.
 */
#include "core/EventManager.h"

#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/trace.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <sstream>
#include <type_traits>

namespace {

constexpr std::string_view kNoBus =
    "There needs to be one active EventManager component on an object of the scene.";

template <class T> std::optional<T> Lookup(const std::map<int, T>& map, int key) {
    const auto it = map.find(key);
    return it == map.end() ? std::nullopt : std::optional<T>(it->second);
}

// A bus on a live object, whether or not its own activation has run yet in this scene load,
// so no creation order is needed for the components that subscribe as they become active.
EventManager* FindBusInScene(const engine::World& world) {
    for (engine::SceneObject* root : world.Roots()) {
        // Subscriptions made on a bus awaiting destruction would be lost with it, so the search
        // moves on to the next root.
        if (root->IsDestroyPending()) {
            continue;
        }
        if (auto* bus = root->GetComponentInChildren<EventManager>(false)) {
            if (bus->Object().IsLive()) {
                return bus;
            }
        }
    }
    return nullptr;
}

} // namespace

ServiceView<EventManager> EventManager::eventManager;

std::optional<int> EventPayload::Int(int key) const {
    if (const auto* ints = std::get_if<IntMap>(&m_shape)) {
        return Lookup(*ints, key);
    }
    if (const auto* any = std::get_if<AnyMap>(&m_shape)) {
        const auto value = Lookup(*any, key);
        // A float is refused rather than truncated, so 1.0 at key gives none here although Float
        // would accept an int.
        if (value && std::holds_alternative<int>(*value)) {
            return std::get<int>(*value);
        }
    }
    return std::nullopt;
}

std::optional<float> EventPayload::Float(int key) const {
    if (const auto* any = std::get_if<AnyMap>(&m_shape)) {
        if (const auto value = Lookup(*any, key)) {
            return std::visit([](auto v) { return static_cast<float>(v); }, *value);
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> EventPayload::Text(int key) const {
    if (const auto* texts = std::get_if<TextMap>(&m_shape)) {
        // Searched in place because Lookup returns a copy, and a view into that copy would dangle
        // after the return.
        const auto it = texts->find(key);
        if (it != texts->end()) {
            return std::string_view(it->second);
        }
    }
    return std::nullopt;
}

void GameEvent::AddListener(EventListener listener) {
    m_listeners.push_back(std::move(listener));
}

void GameEvent::RemoveListener(const EventListener& listener) {
    // One call undoes repeated subscriptions, since every equal registration goes.
    std::erase(m_listeners, listener);
}

void GameEvent::Invoke(const EventPayload& payload) const {
    // Listeners may subscribe or unsubscribe while they run, which would invalidate iteration over
    // the live list. One removed during this round is therefore still called, unless its receiver
    // is a component already destroyed.
    const std::vector<EventListener> snapshot = m_listeners;
    for (const EventListener& listener : snapshot) {
        listener(payload);
    }
}

EventManager* EventManager::instance() {
    if (EventManager* bus = eventManager.Get()) {
        return bus;
    }
    // The static operations have no component to start from: the bus belongs to the world
    // running now.
    engine::World* world = ServiceWorld();
    EventManager* bus = world != nullptr ? FindBusInScene(*world) : nullptr;
    if (bus == nullptr) {
        engine::LogError(kNoBus);
        return nullptr;
    }
    // Publishing the bus lets later calls take the early return above. Init has to run before the
    // bus is handed out, because callers dereference eventDictionary without a test.
    world->GetServices().Provide(*bus);
    bus->Init();
    return bus;
}

void EventManager::Init() {
    // An existing dictionary is kept, so a repeated Init loses no subscriptions.
    if (!eventDictionary) {
        eventDictionary.emplace();
    }
}

void EventManager::StartListening(std::string_view eventName, EventListener listener) {
    EventManager* bus = instance();
    if (bus == nullptr) {
        return;
    }
    auto it = bus->eventDictionary->find(eventName);
    if (it == bus->eventDictionary->end()) {
        it = bus->eventDictionary->emplace(std::string(eventName), GameEvent{}).first;
    }
    it->second.AddListener(std::move(listener));
}

void EventManager::StopListening(std::string_view eventName, const EventListener& listener) {
    // Comes before instance(), which would otherwise search the scene and log an error when
    // components unsubscribe after their bus has gone. Past this test the bus is known, so the
    // pointer is used directly.
    if (!eventManager) {
        return;
    }
    EventManager* bus = instance();
    const auto it = bus->eventDictionary->find(eventName);
    if (it != bus->eventDictionary->end()) {
        it->second.RemoveListener(listener);
    }
}

namespace {

std::string DescribeValue(int value) {
    return std::to_string(value);
}

std::string DescribeValue(float value) {
    std::ostringstream text;
    // Streaming gives the short form, 0.3, where std::to_string would give 0.300000.
    text << value;
    return text.str();
}

std::string DescribeValue(const AnyValue& value) {
    return std::visit([](auto v) { return DescribeValue(v); }, value);
}

std::string DescribeValue(const std::string& value) {
    return '"' + value + '"';
}

template <class Map> std::string DescribeMap(const Map& map) {
    std::string text = "{";
    for (const auto& [key, value] : map) {
        // The text starts as the brace alone, so a size above 1 means an entry precedes this one
        // and a comma is due.
        text += (text.size() > 1 ? ", " : "") + std::to_string(key) + ": " + DescribeValue(value);
    }
    return text + "}";
}

} // namespace

std::string EventPayload::Describe() const {
    return std::visit(
        [](const auto& shape) -> std::string {
            // Decided at compile time, because the empty shape has no entries for DescribeMap to
            // loop over.
            if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, std::monostate>) {
                return "null";
            } else {
                return DescribeMap(shape);
            }
        },
        m_shape);
}

void EventManager::TriggerEvent(std::string_view eventName, const EventPayload& payload) {
    EventManager* bus = instance();
    if (bus == nullptr) {
        return;
    }
    // Traced before delivery, so events triggered by listeners appear after the one that caused
    // them, and an event nobody listens to still shows.
    engine::Trace("event", payload.IsNone() ? std::string(eventName)
                                            : std::string(eventName) + " " + payload.Describe());
    const auto it = bus->eventDictionary->find(eventName);
    if (it != bus->eventDictionary->end()) {
        // A listener may add new event names during this call: std::map insertions leave existing
        // entries in place, so the one being invoked stays valid.
        it->second.Invoke(payload);
    }
}
