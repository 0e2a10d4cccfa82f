#include "game/flow/GameScene.h"

#include "game/anagram/AnagramScene.h"
#include "game/explorer/ExplorerScene.h"
#include "game/faces/FaceScene.h"
#include "game/flow/GameController.h"
#include "game/props/PropsScene.h"
#include "game/puzzle/PuzzleScene.h"
#include "game/stage/PopUp.h"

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
// A finger's width of clear space between the Done button at its largest and the tile nearest
// it, so dragging that tile never ends the visit.
constexpr float kFingerWidth = 120;
constexpr float kTileRowRight = kDoneButton.x - kDoneSize.x * kPopUpScale.x / 2 - kFingerWidth;

struct Scene {
    engine::World& world;
    GameController& controller;
};

void AddBackground(Scene& s) {
    engine::kit::AddBackground(s.world, "Backgrounds/game");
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
    engine::SceneObject& face = faces::AddBodyFace(s.world, body, kBody.x);
    c.GOPlanet = &body;
    c.GOFace = &face;
    c.GOEyeL = face.FindChild("GOEyeL");
    c.GOPupilL = face.FindPath("GOEyeL/GOPupilL");
    c.GOPupilR = face.FindPath("GOEyeR/GOPupilR");
}

// Drifting props pass behind the body, so they never hide the face's eyes and read apart from
// the props placed on it; a held one is drawn over everything.
void AddPropsPanel(Scene& s) {
    s.controller.GOPropsPanel = &AddRootPanel(s.world, "GOPropsPanel", false);
}

// Stage components hook into these; the anagram's tiles and slots note their places in their
// first frame, so its panel is created active.
void AddStagePanels(Scene& s) {
    GameController& c = s.controller;
    c.GOPuzzlePanel = &AddRootPanel(s.world, "GOPuzzlePanel", false);
    c.GOAnagramPanel = &AddRootPanel(s.world, "GOAnagramPanel", true);
    AddAnagramStage(s.world, *c.GOAnagramPanel, kTileRowRight);
    c.GOPlanetInfoPanel = &AddRootPanel(s.world, "GOPlanetInfoPanel", false);
    AddExplorer(s.world, *c.GOPlanetInfoPanel);
}

void AddWinningPanel(Scene& s) {
    engine::SceneObject& panel = s.world.CreateObject("GOWinningPanel");
    faces::AddCelebration(s.world, panel);
    panel.SetActive(false);
    s.controller.GOWinningPanel = &panel;
}

void AddButtons(Scene& s) {
    engine::SceneObject& done = s.world.CreateObject("GOButtonDone");
    done.SetLocalPosition(kDoneButton);
    done.SetLocalScale({0, 0, 1}); // it grows into view when the flow shows it
    AddImage(done, s.world, "UI/button_done", kDoneSize, true);
    done.AddComponent<engine::Button>(Call(s.controller, &GameController::BtnClickedDone));
    done.SetActive(false);
    s.controller.GOButtonDone = &done;

    engine::SceneObject& home = s.world.CreateObject("BtnHome");
    home.SetLocalPosition(kHomeButton);
    AddImage(home, s.world, "UI/button_home", kHomeSize, true);
    home.AddComponent<engine::Button>(Call(s.controller, &GameController::btnHome));
}

} // namespace

void BuildGameScene(engine::World& world) {
    SceneServices::AddTo(world);
    auto& controller = world.CreateObject("GameController").AddComponent<GameController>();
    Scene s{world, controller};
    AddBackground(s);
    AddPropsPanel(s);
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
