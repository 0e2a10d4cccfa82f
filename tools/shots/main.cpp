// little-orbit-face-shots: pictures of a body's face reacting to a prop and of the win
// celebration, for the README. It plays the real game scene in memory and sends the stages'
// events on the bus ("PuzzlePiceInPlace", "PropInPlace", "AnagramCompleted") itself, so the
// pictures need only the flow and the faces.
//   little-orbit-face-shots CONTENT_DIR OUT_DIR [SEED]
// Writes OUT_DIR/face-reaction-16x9.png and OUT_DIR/celebration-16x9.png.
// Exit codes: 0 done; 2 bad arguments, no content, or a picture that cannot be written.

#include "game/flow/GameController.h"
#include "game/flow/GameScene.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/SaveFile.h"
#include "core/gameDataSerialize.h"

#include "engine/draw/renderer.h"
#include "engine/scene/random.h"
#include "engine/scene/world.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr int kFailed = 2;
constexpr float kFrame = 1.0F / 60.0F;
constexpr int kEarth = 4;

int Usage() {
    std::cerr << "usage: little-orbit-face-shots CONTENT_DIR OUT_DIR [SEED]\n";
    return kFailed;
}

struct Shot {
    engine::World& world;
    engine::Renderer& renderer;
    const std::filesystem::path& out;

    bool Save(const std::string& name) {
        const std::filesystem::path file = out / name;
        if (!renderer.SaveScreenshot(world, file)) {
            std::cerr << "little-orbit-face-shots: cannot write " << file << '\n';
            return false;
        }
        std::cout << file.string() << '\n';
        return true;
    }
};

int Run(const std::filesystem::path& content, const std::filesystem::path& out,
        std::uint64_t seed) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("little-orbit-face-shots-" + std::to_string(seed));
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(out);
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    record.intLevels = kEarth;
    if (auto error = SaveFile::Save(data / "datafiles.dat", record)) {
        std::cerr << "little-orbit-face-shots: cannot write a save file: " << *error << '\n';
        return kFailed;
    }
    engine::SeedRandom(seed);
    engine::World world;
    world.SetDataFolder(data);
    world.Resources().SetRoot(content);
    game::RegisterGameScene(world);
    world.RegisterScene("MainMenu", [](engine::World& w) { w.CreateObject("MainMenuStub"); });
    auto renderer = engine::Renderer::Offscreen(world.ScreenSize());
    world.LoadSceneNow("Game");
    world.Advance(0.5, kFrame);
    for (int i = 0; i < GameController::kPuzzlePieces; ++i) {
        EventManager::TriggerEvent(Events::kPuzzlePiceInPlace, EventPayload::TextMap{{0, "Piece"}});
    }
    world.Advance(2.5, kFrame);
    // The pointer up and to the right: the pupils look at it.
    world.GetInput().SetPointerPosition({1500, 900});
    EventManager::TriggerEvent(Events::kPropInPlace, EventPayload::TextMap{{0, "Prop"}});
    world.Advance(0.3, kFrame);
    Shot shot{world, *renderer, out};
    if (!shot.Save("face-reaction-16x9.png")) {
        return kFailed;
    }
    world.Advance(2, kFrame);
    if (auto* flow = world.FindActive<GameController>()) {
        flow->BtnClickedDone();
    }
    world.Advance(2.5, kFrame);
    EventManager::TriggerEvent(Events::kAnagramCompleted);
    world.Advance(1.5, kFrame);
    if (!shot.Save("celebration-16x9.png")) {
        return kFailed;
    }
    std::filesystem::remove_all(data);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        return Usage();
    }
    const std::filesystem::path content = argv[1];
    if (!std::filesystem::is_directory(content / "Faces")) {
        std::cerr << "little-orbit-face-shots: " << content << " holds no cooked faces\n";
        return kFailed;
    }
    std::uint64_t seed = 1;
    if (argc == 4) {
        const std::string_view text = argv[3];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (error != std::errc{} || end != text.data() + text.size()) {
            std::cerr << "little-orbit-face-shots: the seed must be a whole number, not \"" << text
                      << "\"\n";
            return kFailed;
        }
    }
    return Run(content, argv[2], seed);
}
