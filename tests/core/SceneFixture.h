#pragma once
// A headless world with the core services on scene objects, as the game's scenes carry them.

#include "tests/support/TempFolder.h"

#include "core/EventManager.h"

#include "engine/scene/component.h"
#include "engine/scene/log.h"
#include "engine/scene/world.h"

#include <functional>
#include <string>
#include <vector>

using Journal = std::vector<std::string>;

/// Subscribes Hear (and optionally Other) to its events while active, and notes every call.
class Listener : public engine::Component {
public:
    Listener(Journal& journal, std::string name, std::vector<std::string> events)
        : m_journal(journal), m_name(std::move(name)), m_events(std::move(events)) {}

    void OnActivated() override {
        for (const std::string& e : m_events) {
            EventManager::StartListening(e, {*this, &Listener::Hear});
        }
    }
    void OnDeactivated() override {
        for (const std::string& e : m_events) {
            EventManager::StopListening(e, {*this, &Listener::Hear});
        }
    }

    void Hear(const EventPayload& payload) {
        m_journal.push_back(m_name);
        if (onHear) {
            onHear(payload);
        }
    }
    void Other(const EventPayload&) { m_journal.push_back(m_name + ".other"); }

    std::function<void(const EventPayload&)> onHear; ///< runs inside the delivery

private:
    Journal& m_journal;
    std::string m_name;
    std::vector<std::string> m_events;
};

constexpr float kFrame = 1.0F / 60.0F;

class SceneTest : public ::testing::Test {
protected:
    SceneTest() { world.SetDataFolder(data.Path()); }

    /// Registers builder as scene name and loads it now.
    void Load(const std::string& name, engine::SceneBuilder builder) {
        world.RegisterScene(name, std::move(builder));
        world.LoadSceneNow(name);
    }

    Journal journal; // outlives the world, whose teardown still calls listeners
    engine::LogCapture log;
    TempFolder data;
    engine::World world;
};
