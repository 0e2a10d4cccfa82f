// little-orbit-touch-targets: how big every button of the game is under a child's finger. It
// builds each scene of the real game in memory (the menu with its panels, the title scene, a
// visit, the explorer), measures the canvas rectangle that takes each button's taps, and prints
// the sizes in millimetres on the smallest phone and tablet the game is made for, as Markdown
// (to OUT.md, or to the standard output).
//   little-orbit-touch-targets CONTENT_DIR [OUT.md]
// Exit codes: 0 every button is big enough; 1 a button is smaller than the smallest tap;
// 2 bad arguments or no content.

#include "game/explorer/PlanetInfoContoller.h"
#include "game/flow/GameController.h"
#include "game/flow/GameScene.h"
#include "menu/MainMenuScene.h"
#include "menu/MainScene.h"

#include "core/Canvas.h"
#include "core/EventManager.h"
#include "core/SaveFile.h"
#include "core/gameDataSerialize.h"

#include "engine/audio/audio_system.h"
#include "engine/physics/physics_stage.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_target.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kTooSmall = 1;
constexpr int kFailed = 2;
constexpr float kFrame = 1.0F / 60.0F;

// The menu's panels, each opened by a button of the menu.
constexpr const char* kMenuPanels[] = {"GOSettings", "GOLanguage", "GOFirstInfoPanel",
                                       "GOParent",   "GOGate",     "GOMoreAppPanel"};

void OpenMenuPanels(engine::World& world) {
    for (const char* panel : kMenuPanels) {
        if (engine::SceneObject* object = world.FindPath(panel)) {
            object->SetActive(true);
        }
    }
}

// The Done button grows in after the first prop.
void ReachTheProps(engine::World& world) {
    for (int i = 0; i < GameController::kPuzzlePieces; ++i) {
        EventManager::TriggerEvent("PuzzlePiceInPlace", EventPayload::TextMap{{0, "Piece"}});
    }
    world.Advance(2.5, kFrame);
    EventManager::TriggerEvent("PropInPlace", EventPayload::TextMap{{0, "Prop"}});
    world.Advance(2, kFrame);
}

// The close button grows in once a body is shown.
void ShowABody(engine::World& world) {
    if (auto* explorer = world.FindActive<PlanetInfoContoller>()) {
        explorer->btnClickedPlanet(1);
    }
    world.Advance(3, kFrame);
}

// What is measured: a scene, the body the settings hold when it loads, and what a child does
// there before its buttons are measured (each button is measured once, where first shown).
struct Stage {
    const char* label;
    const char* scene;
    int body;
    void (*reach)(engine::World&);
};
constexpr Stage kStages[] = {
    {"menu", "MainMenu", 2, OpenMenuPanels},
    {"title scene", "Main", 2, nullptr},
    {"visit", "Game", 2, ReachTheProps},
    {"explorer", "Game", 0, ShowABody},
};

struct Target {
    std::string stage;
    std::string path;
    engine::Rect area;
};

// Buttons that are live now; in the game scene the home button shows in both stages.
void Collect(const engine::SceneObject& object, const std::string& path, const Stage& stage,
             std::vector<Target>& out) {
    if (!object.IsLive()) {
        return;
    }
    const std::string here = path.empty() ? object.Name() : path + "/" + object.Name();
    const bool known =
        std::any_of(out.begin(), out.end(), [&](const Target& t) { return t.path == here; });
    if (object.GetComponent<engine::Button>() != nullptr && !known) {
        out.push_back({stage.label, here, engine::TapArea(object)});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Collect(*object.Child(i), here, stage, out);
    }
}

bool Measure(const std::filesystem::path& content, const std::filesystem::path& data,
             const Stage& stage, std::vector<Target>& out) {
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    record.intLevels = stage.body;
    if (auto error = SaveFile::Save(data / "datafiles.dat", record)) {
        std::cerr << "little-orbit-touch-targets: cannot write a save file: " << *error << '\n';
        return false;
    }
    engine::World world;
    const engine::AudioSystem audio(world, engine::AudioOutput::Silent);
    const engine::PhysicsStage physics(world);
    world.SetScreenSize(kCanvas);
    world.SetDataFolder(data);
    world.Resources().SetRoot(content);
    menu::RegisterMainMenuScene(world, {"", ""});
    menu::RegisterMainScene(world);
    game::RegisterGameScene(world);
    world.LoadSceneNow(stage.scene);
    world.Frame(kFrame);
    if (stage.reach) {
        stage.reach(world);
    }
    for (const engine::SceneObject* root : world.Roots()) {
        Collect(*root, "", stage, out);
    }
    return true;
}

std::string Millimetres(float mm) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", mm);
    return text;
}

float SmallestSide(const engine::Rect& r) {
    return std::min(r.width, r.height);
}

bool BigEnough(const Target& t) {
    return std::all_of(engine::kTouchScreens.begin(), engine::kTouchScreens.end(),
                       [&t](const engine::TouchScreen& screen) {
                           return SmallestSide(t.area) *
                                      engine::MillimetresPerCanvasPixel(kCanvas, screen) >=
                                  engine::kSmallestTapMm;
                       });
}

std::string Size(const engine::Rect& r, float scale) {
    return Millimetres(r.width * scale) + " x " + Millimetres(r.height * scale);
}

void WriteDocument(const std::vector<Target>& targets, std::ostream& out) {
    const auto& screens = engine::kTouchScreens;
    const auto smallest =
        std::min_element(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
            return SmallestSide(a.area) < SmallestSide(b.area);
        });
    out << "# Touch targets\n\nEvery button of every scene, measured where it takes taps, on the "
           "smallest screens\nthe game is made for, held sideways, with the canvas fitted in. "
           "Each must be at least\n"
        << Millimetres(engine::kSmallestTapMm) << " mm wide and high on both. Made by "
        << "`cmake --build build --target touch-targets`\n(`tools/targets/`) from the real "
           "scenes.\n\n";
    for (const engine::TouchScreen& screen : screens) {
        out << "- " << screen.name << ": "
            << Millimetres(engine::MillimetresPerCanvasPixel(kCanvas, screen) * 100)
            << " mm per 100 canvas pixels\n";
    }
    if (smallest != targets.end()) {
        out << "- smallest: " << smallest->path << ", "
            << Size(smallest->area, engine::MillimetresPerCanvasPixel(kCanvas, screens[0]))
            << " mm on the phone, "
            << Size(smallest->area, engine::MillimetresPerCanvasPixel(kCanvas, screens[1]))
            << " mm on the tablet\n";
    }
    out << "\n| where | button | canvas px | " << screens[0].name << " (mm) | " << screens[1].name
        << " (mm) |\n| --- | --- | --- | --- | --- |\n";
    for (const Target& t : targets) {
        out << "| " << t.stage << " | " << t.path << " | " << static_cast<int>(t.area.width + 0.5F)
            << " x " << static_cast<int>(t.area.height + 0.5F);
        for (const engine::TouchScreen& screen : screens) {
            out << " | " << Size(t.area, engine::MillimetresPerCanvasPixel(kCanvas, screen));
        }
        out << (BigEnough(t) ? "" : " (too small)") << " |\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: little-orbit-touch-targets CONTENT_DIR [OUT.md]\n";
        return kFailed;
    }
    const std::filesystem::path content = argv[1];
    if (!std::filesystem::is_directory(content / "UI")) {
        std::cerr << "little-orbit-touch-targets: " << content << " holds no cooked content\n";
        return kFailed;
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "little-orbit-touch-targets";
    std::filesystem::create_directories(data);
    std::vector<Target> targets;
    for (const Stage& stage : kStages) {
        if (!Measure(content, data, stage, targets)) {
            return kFailed;
        }
    }
    std::filesystem::remove_all(data);
    if (argc == 3) {
        std::ofstream out(argv[2]);
        WriteDocument(targets, out);
        if (!out) {
            std::cerr << "little-orbit-touch-targets: cannot write " << argv[2] << '\n';
            return kFailed;
        }
    } else {
        WriteDocument(targets, std::cout);
    }
    return std::all_of(targets.begin(), targets.end(), BigEnough) ? 0 : kTooSmall;
}
