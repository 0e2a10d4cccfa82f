#pragma once
// The game scene with its physics on a real headless world, for the stages that a finger
// drags things in: pointer paths through the input stage, and a journal of the stages' events
// with the game time at which each came.

#include "SceneDriver.h"

#include "game/flow/GameScene.h"

#include "core/EventManager.h"

#include "engine/physics/physics_stage.h"
#include "engine/scene/random.h"

#include <sstream>
#include <string>
#include <vector>

/// One delivery heard on the bus: "PlaySound 32 0.3", "PropInPlace Prop1".
struct Heard {
    double time;
    std::string line;
};

/// Notes the stages' events and the sounds they ask for.
class StageRecorder : public engine::Component {
public:
    explicit StageRecorder(std::vector<Heard>& journal) : m_journal(journal) {}

    void OnActivated() override {
        EventManager::StartListening("PuzzlePiceInPlace", {*this, &StageRecorder::Piece});
        EventManager::StartListening("PropInPlace", {*this, &StageRecorder::Prop});
        EventManager::StartListening("PlaySound", {*this, &StageRecorder::Sound});
    }
    void OnDeactivated() override {
        EventManager::StopListening("PuzzlePiceInPlace", {*this, &StageRecorder::Piece});
        EventManager::StopListening("PropInPlace", {*this, &StageRecorder::Prop});
        EventManager::StopListening("PlaySound", {*this, &StageRecorder::Sound});
    }
    void Piece(const EventPayload& p) {
        Note("PuzzlePiceInPlace " + std::string(p.Text(0).value_or("?")));
    }
    void Prop(const EventPayload& p) {
        Note("PropInPlace " + std::string(p.Text(0).value_or("?")));
    }
    void Sound(const EventPayload& p) {
        std::ostringstream text;
        text << "PlaySound " << p.Int(0).value_or(-1) << ' ' << p.Float(1).value_or(-1);
        Note(text.str());
    }

private:
    void Note(std::string line) { m_journal.push_back({GetWorld().Time().now, std::move(line)}); }
    std::vector<Heard>& m_journal;
};

class StageTest : public ::testing::Test {
protected:
    explicit StageTest(Content content) : driver(data.Path(), content), physics(driver.world) {
        game::RegisterGameScene(driver.world);
        driver.RegisterEmptyScene("MainMenu");
    }

    /// Opens the game scene for a body as the menu leaves it, on a screen of the given size.
    void Visit(int body, engine::Vec2 screen = {1920, 1080}, std::uint64_t seed = 7) {
        gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
        record.intLevels = body;
        data.Write(record);
        engine::SeedRandom(seed);
        driver.world.SetScreenSize(screen);
        driver.Start("Game");
        driver.world.CreateObject("Recorder").AddComponent<StageRecorder>(journal);
    }

    /// Puts the finger down at a point and lets a frame apply it.
    void Down(engine::Vec2 at) {
        driver.pointer.Queue(engine::PointerAction::Down, at);
        driver.Frames(1);
    }
    /// Moves the finger in a straight line to a point over some frames, then lets two more
    /// frames pass so that a physics step has seen the last position.
    void MoveTo(engine::Vec2 to, int frames = 20) {
        const engine::Vec2 from = driver.world.GetInput().PointerPosition();
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            driver.pointer.Queue(engine::PointerAction::Move,
                                 {engine::Lerp(from.x, to.x, t), engine::Lerp(from.y, to.y, t)});
            driver.Frames(1);
        }
        driver.Frames(2);
    }
    /// Lifts the finger where it is.
    void Up() {
        driver.pointer.Queue(engine::PointerAction::Up, driver.world.GetInput().PointerPosition());
        driver.Frames(1);
    }
    /// Presses on an object's drawn centre and moves the finger to a point, still down.
    void Hold(std::string_view path, engine::Vec2 to) {
        Down(engine::DrawnCentre(driver.Object(path)));
        MoveTo(to);
    }

    engine::Vec2 Where(std::string_view path) const {
        return driver.Object(path).WorldPosition().XY();
    }

    /// The journal's lines, without times, from index from on.
    std::vector<std::string> LinesSince(std::size_t from = 0) const {
        std::vector<std::string> lines;
        for (std::size_t i = from; i < journal.size(); ++i) {
            lines.push_back(journal[i].line);
        }
        return lines;
    }
    int Count(std::string_view line) const {
        int n = 0;
        for (const Heard& h : journal) {
            n += h.line == line ? 1 : 0;
        }
        return n;
    }

    DataFolder data;
    engine::LogCapture log;
    std::vector<Heard> journal; // outlives the world, whose teardown still unsubscribes
    SceneDriver driver;
    engine::PhysicsStage physics;
};
