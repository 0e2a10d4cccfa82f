#include "game/flow/GameScene.h"

#include "game/flow/GameController.h"
#include "game/props/PropsScene.h"
#include "game/puzzle/PuzzleScene.h"

#include "core/Canvas.h"
#include "core/SceneServices.h"

#include "engine/draw/fade_group.h"
#include "engine/draw/image.h"
#include "engine/draw/sprite.h"
#include "engine/physics/physics_body.h"
#include "engine/ui/button.h"
#include "engine/ui/scene_kit.h"

#include <array>
#include <string>
#include <string_view>

namespace game {
namespace {

using namespace engine::kit;

constexpr engine::Vec3 kBodyCentre{960, 540, 0};
constexpr engine::Vec2 kBody{520, 520};
// Props dropped within this radius of the body's centre land on it.
constexpr float kBodyTouchRadius = 230;
constexpr engine::Vec3 kAnagramSpot{960, 740, 0};
constexpr engine::Vec3 kDoneButton{1760, 160, 0};
constexpr engine::Vec3 kHomeButton{150, 930, 0};
constexpr engine::Vec2 kDoneSize{200, 200};
constexpr engine::Vec2 kHomeSize{160, 160};

// The face on the body, in the body's local units.
constexpr engine::Vec3 kFace{0, -10, 0};
constexpr engine::Vec3 kLeftEye{-95, 50, 0};
constexpr engine::Vec3 kRightEye{95, 50, 0};
constexpr engine::Vec2 kEye{120, 140};
constexpr engine::Vec2 kPupil{60, 60};
constexpr engine::Vec3 kMouth{0, -110, 0};
constexpr engine::Vec2 kMouthSize{240, 160};

// The winning panel's four celebration objects, which trade places in pairs.
struct Celebration {
    std::string_view name;
    std::string_view picture;
    engine::Vec3 position;
};
constexpr std::array<Celebration, 4> kCelebrations{{
    {"Confetti", "Celebration/confetti", {380, 800, 0}},
    {"Rocket", "Celebration/rocket", {1540, 800, 0}},
    {"Star", "Celebration/star", {380, 320, 0}},
    {"Trophy", "Celebration/trophy", {1540, 320, 0}},
}};
constexpr engine::Vec2 kCelebrationSize{256, 256};

struct Scene {
    engine::World& world;
    GameController& controller;
};

void AddBackground(Scene& s) {
    engine::kit::AddBackground(s.world, "Backgrounds/game");
}

void AddEye(Scene& s, engine::SceneObject& face, std::string eye, std::string pupil,
            engine::Vec3 at) {
    engine::SceneObject& eyeObject = AddChild(face, std::move(eye), at);
    AddImage(eyeObject, s.world, "Faces/eye", kEye);
    engine::SceneObject& pupilObject = AddChild(eyeObject, std::move(pupil), {});
    AddImage(pupilObject, s.world, "Faces/pupil", kPupil);
}

// The body: its picture, fade group and trigger area, the first child that placed props attach
// to, and the face with its eyes and pupils.
void AddBody(Scene& s) {
    engine::SceneObject& body = s.world.CreateObject("GOPlanet");
    body.SetLocalPosition(kBodyCentre);
    GameController& c = s.controller;
    c.imgPlanet = &AddImage(body, s.world, "", kBody);
    c.CGPlanet = &body.AddComponent<engine::FadeGroup>(1.0F, true);
    body.AddComponent<engine::CircleCollider>(kBodyTouchRadius).SetTrigger(true);
    body.CreateChild("PropAnchor");
    engine::SceneObject& face = AddChild(body, "GOFace", kFace);
    AddEye(s, face, "GOEyeL", "GOPupilL", kLeftEye);
    AddEye(s, face, "GOEyeR", "GOPupilR", kRightEye);
    AddImage(AddChild(face, "Mouth", kMouth), s.world, "Faces/mouth_1", kMouthSize);
    c.GOPlanet = &body;
    c.GOFace = &face;
    c.GOEyeL = face.FindChild("GOEyeL");
    c.GOPupilL = face.FindPath("GOEyeL/GOPupilL");
    c.GOPupilR = face.FindPath("GOEyeR/GOPupilR");
}

// Stage components hook into these; the anagram's tiles and slots note their places in their
// first frame, so its panel is created active.
void AddStagePanels(Scene& s) {
    GameController& c = s.controller;
    c.GOPuzzlePanel = &AddRootPanel(s.world, "GOPuzzlePanel", false);
    c.GOPropsPanel = &AddRootPanel(s.world, "GOPropsPanel", false);
    c.GOAnagramPanel = &AddRootPanel(s.world, "GOAnagramPanel", true);
    c.GOPlanetInfoPanel = &AddRootPanel(s.world, "GOPlanetInfoPanel", false);
}

void AddWinningPanel(Scene& s) {
    engine::SceneObject& panel = s.world.CreateObject("GOWinningPanel");
    for (const Celebration& item : kCelebrations) {
        AddImage(AddChild(panel, std::string(item.name), item.position), s.world, item.picture,
                 kCelebrationSize);
    }
    panel.SetActive(false);
    s.controller.GOWinningPanel = &panel;
}

void AddButtons(Scene& s) {
    engine::SceneObject& done = s.world.CreateObject("GOButtonDone");
    done.SetLocalPosition(kDoneButton);
    done.SetLocalScale({0, 0, 1}); // it grows into view when the flow shows it
    AddImage(done, s.world, "UI/button_done", kDoneSize, true);
    done.AddComponent<engine::Button>([c = engine::Handle<GameController>(&s.controller)] {
        if (c) {
            c->BtnClickedDone();
        }
    });
    done.SetActive(false);
    s.controller.GOButtonDone = &done;

    engine::SceneObject& home = s.world.CreateObject("BtnHome");
    home.SetLocalPosition(kHomeButton);
    AddImage(home, s.world, "UI/button_home", kHomeSize, true);
    home.AddComponent<engine::Button>([c = engine::Handle<GameController>(&s.controller)] {
        if (c) {
            c->btnHome();
        }
    });
}

} // namespace

void BuildGameScene(engine::World& world) {
    SceneServices::AddTo(world);
    auto& controller = world.CreateObject("GameController").AddComponent<GameController>();
    Scene s{world, controller};
    AddBackground(s);
    AddBody(s);
    AddStagePanels(s);
    puzzle::BuildPuzzleScene(world, *controller.GOPuzzlePanel, {kBodyCentre, kBody});
    props::BuildPropsScene(*controller.GOPropsPanel, controller.imgPlanet);
    AddWinningPanel(s);
    AddButtons(s);
    engine::SceneObject& spot = world.CreateObject("transformPlanetSpotForAnagram");
    spot.SetLocalPosition(kAnagramSpot);
    controller.transformPlanetSpotForAnagram = &spot;
}

void RegisterGameScene(engine::World& world) {
    world.RegisterScene("Game", BuildGameScene);
}

} // namespace game
