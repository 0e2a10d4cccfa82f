#pragma once
// The whole game scene, headless, brought to its anagram stage the way the flow gets there,
// with the physics stage (tiles meet slots), silent audio that lasts each clip's length, and a
// recorder of the run trace: events, sounds and log lines with their game times.

#include "../flow/GameFixture.h"

#include "game/anagram/AnagramController.h"

#include "engine/audio/audio_system.h"
#include "engine/physics/physics_stage.h"
#include "engine/scene/trace.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

/// One line of the run trace.
struct TraceLine {
    double time = 0;
    std::string kind; // "event", "sound", "log-info", ...
    std::string text;
};

/// Collects the trace lines written while it lives.
class TraceRecorder {
public:
    TraceRecorder() {
        m_id = engine::AddTraceListener([this](const std::string& line) {
            TraceLine parsed;
            const auto space = line.find(' ');
            const auto second = line.find(' ', space + 1);
            parsed.time = std::stod(line.substr(0, space));
            parsed.kind = line.substr(space + 1, second - space - 1);
            parsed.text = second == std::string::npos ? "" : line.substr(second + 1);
            lines.push_back(std::move(parsed));
        });
    }
    ~TraceRecorder() { engine::RemoveTraceListener(m_id); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    /// The lines of a kind from index from on, optionally only those starting with prefix.
    std::vector<TraceLine> Of(std::string_view kind, std::string_view prefix = "",
                              std::size_t from = 0) const {
        std::vector<TraceLine> out;
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].kind == kind && lines[i].text.starts_with(prefix)) {
                out.push_back(lines[i]);
            }
        }
        return out;
    }
    std::vector<std::string> Texts(std::string_view kind, std::string_view prefix = "",
                                   std::size_t from = 0) const {
        std::vector<std::string> out;
        for (const TraceLine& line : Of(kind, prefix, from)) {
            out.push_back(line.text);
        }
        return out;
    }

    /// The letter and word clips started from index from on, in order.
    std::vector<TraceLine> Narration(std::size_t from = 0) const {
        std::vector<TraceLine> out;
        for (const TraceLine& line : Of("sound", "Sounds/", from)) {
            if (line.text.starts_with("Sounds/LettersAudio/") ||
                line.text.starts_with("Sounds/WordsAudio/")) {
                out.push_back(line);
            }
        }
        return out;
    }
    std::vector<std::string> NarrationTexts(std::size_t from = 0) const {
        std::vector<std::string> out;
        for (const TraceLine& line : Narration(from)) {
            out.push_back(line.text);
        }
        return out;
    }

    std::vector<TraceLine> lines;

private:
    int m_id = 0;
};

/// The settings a visit is played with.
struct AnagramSettings {
    std::string language = "english";
    bool caps = false;
    bool narration = true;
    float speed = 0;
    bool hints = true;
};

class AnagramTest : public GameTest {
protected:
    explicit AnagramTest(Content content = Content::Cooked) : GameTest(content) {}

    /// Opens the game scene for body with settings, and runs its first frame.
    void Open(int body, const AnagramSettings& s) {
        gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
        record.intLevels = body;
        record.strLanguage = s.language;
        record.boolCapsOn = s.caps;
        record.boolNarration = s.narration;
        record.floatSpeed = s.speed;
        record.boolHint = s.hints;
        data.Write(record);
        driver.Start("Game");
    }
    /// Opens the scene and goes through the puzzle and one prop to Done, as the child does;
    /// then lets every pair appear.
    void ReachAnagram(int body, const AnagramSettings& s) {
        Open(body, s);
        FinishPuzzle();
        PropPlaced();
        driver.Frames(1);
        setUpAt = trace.lines.size();
        Flow().BtnClickedDone();
        driver.Seconds(1.5);
    }

    AnagramController& Stage() const {
        auto* stage = driver.world.FindActive<AnagramController>();
        if (stage == nullptr) {
            throw std::runtime_error("no anagram stage");
        }
        return *stage;
    }
    Letter& Tile(std::size_t i) const { return *Stage().Letters.at(i); }
    LetterSlot& Slot(std::size_t i) const { return *Stage().Slots.at(i); }

    /// Drags tile into slot through the real pointer: up out of the tile row, along below the
    /// slots, up into the slot, and lifts it there; step is the finger's pixels per frame.
    void Place(std::size_t tile, std::size_t slot, float step = 15) {
        const engine::Vec2 from = engine::DrawnCentre(Tile(tile).Object());
        const engine::Vec2 to = Slot(slot).Object().WorldPosition().XY();
        m_finger = from;
        driver.pointer.Queue(engine::PointerAction::Down, from);
        driver.Frames(1);
        MoveTo({from.x, kBelowSlots}, step);
        MoveTo({to.x, kBelowSlots}, step);
        MoveTo({to.x, to.y - 20}, step);
        // Contacts are seen at physics steps, which not every frame has: the finger rests on
        // the slot for a step before it lifts.
        driver.Frames(2);
        driver.pointer.Queue(engine::PointerAction::Up, m_finger);
        driver.Frames(1);
    }
    /// Drags two tiles into two slots at the same time, each with a finger of its own (pointers
    /// 1 and 2), both fingers moving in every frame along Place's road, and lifts both there.
    void PlaceTogether(std::array<std::pair<std::size_t, std::size_t>, 2> moves) {
        std::array<std::vector<engine::Vec2>, 2> roads;
        for (std::size_t f = 0; f < 2; ++f) {
            const engine::Vec2 from = engine::DrawnCentre(Tile(moves[f].first).Object());
            const engine::Vec2 to = Slot(moves[f].second).Object().WorldPosition().XY();
            roads[f] = {from, {from.x, kBelowSlots}, {to.x, kBelowSlots}, {to.x, to.y - 20}};
            driver.pointer.Queue(engine::PointerAction::Down, from, Finger(f));
        }
        driver.Frames(1);
        constexpr int kFrames = 90;
        for (int frame = 1; frame <= kFrames; ++frame) {
            for (std::size_t f = 0; f < 2; ++f) {
                driver.pointer.Queue(engine::PointerAction::Move,
                                     AlongRoad(roads[f], static_cast<float>(frame) / kFrames),
                                     Finger(f));
            }
            driver.Frames(1);
        }
        driver.Frames(2);
        for (std::size_t f = 0; f < 2; ++f) {
            driver.pointer.Queue(engine::PointerAction::Up, roads[f].back(), Finger(f));
        }
        driver.Frames(1);
    }
    /// Seconds the clip at path lasts; fails the test when there is none.
    double ClipSeconds(const std::string& path) {
        auto clip = audio.Load(path);
        EXPECT_NE(clip, nullptr) << path;
        return clip ? clip->Seconds() : 0;
    }

    // Tiles and slots clear of each other's trigger areas at this finger height.
    static constexpr float kBelowSlots = 240;

    engine::PhysicsStage physics{driver.world};
    engine::AudioSystem audio{driver.world, engine::AudioOutput::Silent};
    TraceRecorder trace;
    std::size_t setUpAt = 0;

private:
    static engine::PointerId Finger(std::size_t f) { return static_cast<engine::PointerId>(f) + 1; }
    // The point at fraction t of the road's length.
    static engine::Vec2 AlongRoad(const std::vector<engine::Vec2>& road, float t) {
        float length = 0;
        for (std::size_t i = 1; i < road.size(); ++i) {
            length += std::hypot(road[i].x - road[i - 1].x, road[i].y - road[i - 1].y);
        }
        float left = t * length;
        for (std::size_t i = 1; i < road.size(); ++i) {
            const engine::Vec2 leg = road[i] - road[i - 1];
            const float legLength = std::hypot(leg.x, leg.y);
            if (left <= legLength && legLength > 0) {
                return road[i - 1] + leg * (left / legLength);
            }
            left -= legLength;
        }
        return road.back();
    }
    void MoveTo(engine::Vec2 to, float step) {
        const engine::Vec2 from = m_finger;
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        const int steps = std::max(1, static_cast<int>(std::ceil(length / step)));
        for (int s = 1; s <= steps; ++s) {
            m_finger = from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps));
            driver.pointer.Queue(engine::PointerAction::Move, m_finger);
            driver.Frames(1);
        }
    }
    engine::Vec2 m_finger;
};
