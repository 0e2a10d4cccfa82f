#pragma once
// The game scene opened for the Solar System overview on a real headless world with the cooked
// content and a silent audio output, where every clip lasts its real length in game time. A
// listener notes every sound started, with the game time it started at, effects and narration
// alike; the child's taps go through the real input stage.

#include "SceneDriver.h"

#include "game/explorer/PlanetInfoContoller.h"
#include "game/flow/GameScene.h"
#include "game/letters/LetterSlot.h"

#include "core/Constants.h"

#include "engine/audio/audio_system.h"
#include "engine/scene/trace.h"
#include "engine/ui/button.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// One sound started: its resource path and the game time it started at.
struct Heard {
    std::string path;
    double at = 0;
};

/// The settings an explorer visit starts with.
struct ExplorerSettings {
    std::string language = "english";
    bool capitals = false;
    float speed = 0;
    bool hints = true;
    bool narration = true; // the anagram's switch; the explorer speaks whatever it holds
};

class ExplorerTest : public ::testing::Test {
protected:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    ExplorerTest() : driver(data.Path(), Content::Cooked) {
        game::RegisterGameScene(driver.world);
        driver.RegisterEmptyScene("MainMenu");
        m_listener = engine::AddTraceListener([this](const std::string& line) {
            const auto at = line.find(" sound ");
            if (at != std::string::npos) {
                heard.push_back({line.substr(at + 7), driver.world.Time().now});
            }
        });
    }
    ~ExplorerTest() override { engine::RemoveTraceListener(m_listener); }

    /// Opens the game scene for the overview, as the menu leaves it, with these settings.
    void Open(const ExplorerSettings& settings = {}) {
        gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
        record.intLevels = 0;
        record.strLanguage = settings.language;
        record.boolCapsOn = settings.capitals;
        record.floatSpeed = settings.speed;
        record.boolHint = settings.hints;
        record.boolNarration = settings.narration;
        data.Write(record);
        driver.Start("Game");
    }

    PlanetInfoContoller& Explorer() const {
        auto* explorer = driver.world.FindActive<PlanetInfoContoller>();
        if (explorer == nullptr) {
            throw std::runtime_error("no explorer");
        }
        return *explorer;
    }

    /// The button of body number k (1 to 12), wherever it is now.
    engine::SceneObject& Body(int k) const {
        return *Explorer().GOPlanets.at(static_cast<std::size_t>(k - 1));
    }
    /// A finger on body k; returns the game time of the click.
    double TapBody(int k) {
        driver.Tap(PathOf(Body(k)));
        return driver.world.Time().now;
    }
    /// A finger on body k; returns where the body was when the click landed.
    engine::Vec2 TapBodyNotingItsPlace(int k) {
        const engine::Vec2 at = engine::DrawnCentre(Body(k));
        driver.pointer.Queue(engine::PointerAction::Down, at);
        driver.Frames(1);
        const engine::Vec2 place = Body(k).WorldPosition().XY();
        driver.pointer.Queue(engine::PointerAction::Up, at);
        driver.Frames(1);
        return place;
    }
    double TapClose() {
        driver.Tap(PathOf(*Explorer().GOButtonClose));
        return driver.world.Time().now;
    }

    /// Runs frames until a sound of that path starts, or limit seconds pass; its start time.
    std::optional<double> RunUntilHeard(const std::string& path, double limit = 20) {
        const std::size_t seen = heard.size();
        for (double t = 0; t < limit; t += kFrameSeconds) {
            driver.Frames(1);
            for (std::size_t i = seen; i < heard.size(); ++i) {
                if (heard[i].path == path) {
                    return heard[i].at;
                }
            }
        }
        return std::nullopt;
    }

    /// The sounds heard from index from on, paths only.
    std::vector<std::string> PathsSince(std::size_t from = 0) const {
        std::vector<std::string> paths;
        for (std::size_t i = from; i < heard.size(); ++i) {
            paths.push_back(heard[i].path);
        }
        return paths;
    }
    /// The narration heard (letters, word, description) from index from on.
    std::vector<std::string> NarrationSince(std::size_t from = 0) const {
        std::vector<std::string> paths;
        for (const std::string& path : PathsSince(from)) {
            if (path.starts_with("Sounds/LettersAudio/") ||
                path.starts_with("Sounds/WordsAudio/") || path.starts_with("Sounds/Details/")) {
                paths.push_back(path);
            }
        }
        return paths;
    }

    /// The length of a cooked clip; fails the test when there is none.
    double ClipSeconds(const std::string& path) {
        const auto clip = audio.Load(path);
        EXPECT_NE(clip, nullptr) << path;
        return clip ? clip->Seconds() : 0;
    }

    /// The slots that are shown, with the letters they show, in slot order.
    std::vector<std::string> ShownLetters() const {
        std::vector<std::string> letters;
        for (const auto& slot : Explorer().Slots) {
            if (slot && slot->Object().ActiveSelf()) {
                letters.push_back(slot->txtHintLetter->Text());
            }
        }
        return letters;
    }
    int ShownSlots() const { return static_cast<int>(ShownLetters().size()); }

    bool ButtonEnabled(int k) const { return Body(k).GetComponent<engine::Button>()->IsEnabled(); }

    static std::string PathOf(const engine::SceneObject& object) {
        std::string path = object.Name();
        for (const engine::SceneObject* p = object.Parent(); p; p = p->Parent()) {
            path = p->Name() + "/" + path;
        }
        return path;
    }

    DataFolder data;
    engine::LogCapture log;
    std::vector<Heard> heard; // outlives the world, whose teardown may still stop sounds
    SceneDriver driver;
    engine::AudioSystem audio{driver.world, engine::AudioOutput::Silent};

private:
    int m_listener = 0;
};
