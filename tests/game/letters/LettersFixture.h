#pragma once
// A small scene of letter tiles and slots on a real headless world, with the input and physics
// stages, the shared services and a recorder of "LetterSaved". Tiles and slots are driven the
// way a finger drives them: down, moves frame by frame, up.

#include "SceneDriver.h"

#include "game/letters/LetterPieces.h"

#include "core/EventManager.h"
#include "core/SceneServices.h"

#include "engine/physics/physics_stage.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

/// Notes the slot index of every "LetterSaved".
class SavedRecorder : public engine::Component {
public:
    explicit SavedRecorder(std::vector<int>& saved) : m_saved(saved) {}
    void OnActivated() override {
        EventManager::StartListening("LetterSaved", {*this, &SavedRecorder::Saved});
    }
    void OnDeactivated() override {
        EventManager::StopListening("LetterSaved", {*this, &SavedRecorder::Saved});
    }
    void Saved(const EventPayload& p) { m_saved.push_back(p.Int(0).value_or(-1)); }

private:
    std::vector<int>& m_saved;
};

/// Counts the trigger contacts that begin on its object.
class ContactProbe : public engine::Component {
public:
    void OnTriggerBegin(engine::SceneObject& other) override { touchedBy.push_back(other.Name()); }
    std::vector<std::string> touchedBy;
};

/// Where a piece of the test scene sits and the letter it gets.
struct PieceAt {
    std::string letter;
    engine::Vec3 at;
};

class LettersTest : public ::testing::Test {
protected:
    LettersTest() : driver(data.Path()) {}

    /// Builds slots and tiles as listed and runs the first frame, which hides them.
    void Build(std::vector<PieceAt> slotPieces, std::vector<PieceAt> tilePieces,
               bool hints = true) {
        slotLetters.clear();
        tileLetters.clear();
        for (const PieceAt& p : slotPieces) {
            slotLetters.push_back(p.letter);
        }
        for (const PieceAt& p : tilePieces) {
            tileLetters.push_back(p.letter);
        }
        gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
        record.boolHint = hints;
        data.Write(record);
        driver.world.RegisterScene("Letters", [this, slotPieces, tilePieces](engine::World& w) {
            SceneServices::AddTo(w);
            w.CreateObject("Recorder").AddComponent<SavedRecorder>(saved);
            engine::SceneObject& panel = w.CreateObject("Panel");
            engine::SceneObject& slotRow = panel.CreateChild("Slots");
            engine::SceneObject& tileRow = panel.CreateChild("Tiles");
            for (const PieceAt& piece : slotPieces) {
                slots.emplace_back(&game::AddLetterSlot(slotRow, w, piece.at));
            }
            for (std::size_t i = 0; i < tilePieces.size(); ++i) {
                tiles.emplace_back(&game::AddLetterTile(tileRow, w, "Letter" + std::to_string(i),
                                                        tilePieces[i].at));
            }
        });
        driver.Start("Letters");
    }
    /// Gives every piece its letter, as the stage does, and lets the fade-ins end.
    void ShowAll() {
        for (std::size_t i = 0; i < slotLetters.size(); ++i) {
            ShowSlot(i, slotLetters[i]);
        }
        for (std::size_t i = 0; i < tileLetters.size(); ++i) {
            ShowTile(i, tileLetters[i]);
        }
        driver.Frames(30);
    }
    /// Build and ShowAll.
    void Show(std::vector<PieceAt> slotPieces, std::vector<PieceAt> tilePieces, bool hints = true) {
        Build(std::move(slotPieces), std::move(tilePieces), hints);
        ShowAll();
    }

    void ShowSlot(std::size_t i, const std::string& letter) {
        slots[i]->Object().SetActive(true);
        slots[i]->SetSlot(static_cast<int>(i), letter);
    }
    void ShowTile(std::size_t i, const std::string& letter) {
        tiles[i]->Object().SetActive(true);
        tiles[i]->ResetLetter();
        tiles[i]->Object().SetActive(true);
        tiles[i]->SetLetter(static_cast<int>(i), letter);
    }

    Letter& Tile(std::size_t i) const { return *tiles.at(i); }
    LetterSlot& Slot(std::size_t i) const { return *slots.at(i); }
    static engine::Vec2 At(const engine::Component& c) { return c.Object().WorldPosition().XY(); }

    /// Finger down on the point.
    void Down(engine::Vec2 at) {
        finger = at;
        driver.pointer.Queue(engine::PointerAction::Down, at);
        driver.Frames(1);
    }
    /// Finger moves to the point, at most 15 pixels a frame, so every contact on the way is seen.
    void MoveTo(engine::Vec2 to) {
        const engine::Vec2 from = finger;
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        const int steps = std::max(1, static_cast<int>(std::ceil(length / 15)));
        for (int s = 1; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            finger = from + (to - from) * t;
            driver.pointer.Queue(engine::PointerAction::Move, finger);
            driver.Frames(1);
        }
    }
    void Up() {
        driver.pointer.Queue(engine::PointerAction::Up, finger);
        driver.Frames(1);
    }
    /// Down on the tile's centre, along the waypoints, and (unless hold) up at the last.
    void Drag(std::size_t tile, std::initializer_list<engine::Vec2> waypoints, bool hold = false) {
        Down(engine::DrawnCentre(Tile(tile).Object()));
        for (engine::Vec2 point : waypoints) {
            MoveTo(point);
        }
        if (!hold) {
            Up();
        }
    }

    std::vector<std::string> slotLetters;
    std::vector<std::string> tileLetters;
    DataFolder data;
    engine::LogCapture log;
    std::vector<int> saved; // outlives the world, whose teardown still unsubscribes
    std::vector<engine::Handle<Letter>> tiles;
    std::vector<engine::Handle<LetterSlot>> slots;
    engine::Vec2 finger;
    SceneDriver driver;
    engine::PhysicsStage physics{driver.world};
};
