#pragma once
// The game scene on a real headless world, with a recorder on its bus; "MainMenu" is left
// empty, as the menu's own tests cover it.

#include "SceneDriver.h"

#include "game/flow/GameController.h"
#include "game/flow/GameScene.h"
#include "game/props/PropsGameController.h"

#include "core/EventManager.h"

#include <regex>
#include <sstream>
#include <string>
#include <vector>

/// Notes every delivery of the events the flow sends: "FaceAnimTrigger 1", "PlaySound 0 0.4".
class EventRecorder : public engine::Component {
public:
    explicit EventRecorder(std::vector<std::string>& journal) : m_journal(journal) {}

    void OnActivated() override {
        EventManager::StartListening("FaceAnimTrigger", {*this, &EventRecorder::Face});
        EventManager::StartListening("SetUpAnaGram", {*this, &EventRecorder::SetUp});
        EventManager::StartListening("PlaySound", {*this, &EventRecorder::Sound});
    }
    void OnDeactivated() override {
        EventManager::StopListening("FaceAnimTrigger", {*this, &EventRecorder::Face});
        EventManager::StopListening("SetUpAnaGram", {*this, &EventRecorder::SetUp});
        EventManager::StopListening("PlaySound", {*this, &EventRecorder::Sound});
    }
    void Face(const EventPayload& p) { Note("FaceAnimTrigger", {p.Int(0).value_or(-1)}); }
    void SetUp(const EventPayload& p) { Note("SetUpAnaGram", {p.Int(0).value_or(-1)}); }
    void Sound(const EventPayload& p) {
        std::ostringstream text;
        text << "PlaySound " << p.Int(0).value_or(-1) << ' ' << p.Float(1).value_or(-1);
        m_journal.push_back(text.str());
    }

private:
    void Note(const std::string& name, std::initializer_list<int> values) {
        std::string line = name;
        for (int v : values) {
            line += ' ' + std::to_string(v);
        }
        m_journal.push_back(line);
    }
    std::vector<std::string>& m_journal;
};

class GameTest : public ::testing::Test {
protected:
    explicit GameTest(Content content = Content::None) : driver(data.Path(), content) {
        game::RegisterGameScene(driver.world);
        driver.RegisterEmptyScene("MainMenu");
    }

    /// Opens the game scene for a body as the menu leaves it: the number in the save file.
    void Visit(int body) {
        gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
        record.intLevels = body;
        data.Write(record);
        driver.Start("Game");
        driver.world.CreateObject("Recorder").AddComponent<EventRecorder>(journal);
    }

    GameController& Flow() const {
        auto* flow = driver.world.FindActive<GameController>();
        if (flow == nullptr) {
            throw std::runtime_error("no game controller");
        }
        return *flow;
    }
    bool Shown(std::string_view path) const { return driver.Object(path).ActiveSelf(); }

    static void PiecePlaced() {
        EventManager::TriggerEvent("PuzzlePiceInPlace", EventPayload::TextMap{{0, "Piece"}});
    }
    static void PropPlaced() {
        EventManager::TriggerEvent("PropInPlace", EventPayload::TextMap{{0, "Prop"}});
    }
    static void AnagramSolved() { EventManager::TriggerEvent("AnagramCompleted"); }

    /// Places the four pieces and lets the props stage come in. The props stage releases
    /// nothing: these tests send "PropInPlace" themselves and read the flow's answers alone.
    void FinishPuzzle() {
        for (int i = 0; i < 4; ++i) {
            PiecePlaced();
        }
        driver.Frames(1);
        for (PropsGameController* props : driver.world.FindAllActive<PropsGameController>()) {
            props->Props.Reset();
        }
    }
    /// The journal's lines from index from on.
    std::vector<std::string> JournalSince(std::size_t from) const {
        return {journal.begin() + static_cast<std::ptrdiff_t>(std::min(from, journal.size())),
                journal.end()};
    }

    /// The face's reaction to a prop is one sound at 0.8 from its two lists; the lines name it
    /// "PlaySound reaction 0.8" so a journal reads the same whichever sound was drawn.
    static std::vector<std::string> WithReactions(std::vector<std::string> lines) {
        static const std::regex reaction("PlaySound (19|21|25|26|27|34) 0\\.8");
        for (std::string& line : lines) {
            if (std::regex_match(line, reaction)) {
                line = "PlaySound reaction 0.8";
            }
        }
        return lines;
    }

    DataFolder data;
    engine::LogCapture log;
    std::vector<std::string> journal; // outlives the world, whose teardown still unsubscribes
    SceneDriver driver;
};
