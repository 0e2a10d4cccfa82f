#include "game/explorer/ExplorerScene.h"

#include "game/explorer/Planet.h"
#include "game/explorer/PlanetInfoContoller.h"
#include "game/letters/LetterPieces.h"

#include "core/Bodies.h"
#include "core/Canvas.h"
#include "core/Constants.h"
#include "core/UnicodeText.h"

#include "engine/audio/audio_source.h"
#include "engine/draw/animator.h"
#include "engine/draw/fade_group.h"
#include "engine/draw/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scene_kit.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace game {
namespace {

using engine::kit::Call;
using engine::kit::Place;

// The Sun sits at the orbit's centre; the others on two rings around it, each at a distance
// and an angle (degrees, counterclockwise from the right). Pictures are sized so that every
// body, grown to its zoom factor, is as large as any other; the small ones keep a tap area a
// child's finger can hit. Every body stays on the canvas whichever way the orbit has turned.
struct OrbitPlace {
    float distance;
    float degrees;
};
constexpr std::array<OrbitPlace, Bodies::kCount> kOrbitPlaces{{
    {0, 0},     // Sun
    {225, 55},  // Mercury
    {225, 125}, // Venus
    {225, 238}, // Earth
    {225, 300}, // Mars
    {300, 0},   // Jupiter
    {295, 180}, // Saturn
    {384, 40},  // Uranus
    {384, 90},  // Neptune
    {384, 140}, // Pluto
    {384, 222}, // Moon
    {372, 322}, // Comet
}};
constexpr engine::Vec3 kOrbitCentre{kCanvas.x / 2, kCanvas.y / 2, 0};

// Room for the longest description of every language at a size a beginning reader can follow.
constexpr Place kTextBox{{1360, 640}, {980, 460}};
constexpr engine::Vec2 kTextArea{900, 380};
constexpr int kTextSize = 36;
constexpr engine::Color kTextColour{1, 1, 1, 1};
constexpr Place kCloseButton{{1790, 890}, {kSmallestControl, kSmallestControl}};

constexpr int kSlotCount = 8;
constexpr float kSlotGap = 12;
// High enough that a slot punched to its full height (kLetterPunch, 1.7 times) stays inside the
// canvas margin, whenever the spelling happens to punch it.
constexpr float kSlotRowY = 180;

// The box and the close button are laid out at their full size; each shrinks to nothing the
// moment it first comes alive, so that its first pop-up grows from nothing like every later one.
class ShrunkUntilShown : public engine::Component {
public:
    void OnCreated() override { Object().SetLocalScale({0, 0, 1}); }
};

struct Scene {
    engine::World& world;
    PlanetInfoContoller& explorer;
};

// "sun" -> "Sun": the bodies carry their English names, as in the menu.
std::string BodyName(int index) {
    const std::vector<std::string> letters = UnicodeText::SplitCharacters(
        Constants::arrayObjNameEnglish[static_cast<std::size_t>(index)]);
    std::string name;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        name += i == 0 ? UnicodeText::ToUpper(letters[i]) : letters[i];
    }
    return name;
}

engine::Vec3 OrbitOffset(const OrbitPlace& place) {
    const float radians = place.degrees * std::numbers::pi_v<float> / 180;
    return {place.distance * std::cos(radians), place.distance * std::sin(radians), 0};
}

engine::AnimatorDef OrbitAnimation() {
    engine::AnimationClip turn;
    engine::AnimationKey start;
    start.rotation = 0.0F;
    engine::AnimationKey end;
    end.time = kOrbitTurnSeconds;
    end.rotation = 360.0F;
    turn.keys = {start, end};
    engine::AnimatorDef def;
    def.stateParameter = "intOrbit";
    def.states.emplace(0, std::move(turn));
    return def;
}

void AddBody(Scene& s, engine::SceneObject& orbit, const std::vector<engine::Sprite>& sheet,
             int index) {
    const auto i = static_cast<std::size_t>(index);
    const float side = kExplorerZoomedSide / Constants::PlanetZoom(index);
    const float tapSide = std::max(side, kSmallestControl);
    engine::SceneObject& body =
        engine::kit::AddChild(orbit, BodyName(index), OrbitOffset(kOrbitPlaces[i]));
    body.AddComponent<Planet>();
    body.AddComponent<engine::HitArea>(engine::Vec2{tapSide, tapSide});
    engine::ImageDef picture;
    picture.sprite = i < sheet.size() ? sheet[i] : engine::Sprite{};
    picture.size = {side, side};
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    body.AddComponent<engine::Image>(picture);
    body.AddComponent<engine::Button>(
        Call(s.explorer, &PlanetInfoContoller::btnClickedPlanet, index + 1));
    s.explorer.GOPlanets[i] = &body;
}

void AddPlanetPanel(Scene& s, engine::SceneObject& root) {
    engine::SceneObject& panel = root.CreateChild("GOPlanetPanel");
    s.explorer.GOPlanetPanel = &panel;
    s.explorer.CGPlanetPanel = &panel.AddComponent<engine::FadeGroup>(1.0F, true);
    engine::SceneObject& orbit = engine::kit::AddChild(panel, "Orbit", kOrbitCentre);
    s.explorer.animator = &orbit.AddComponent<engine::Animator>(OrbitAnimation());
    const std::vector<engine::Sprite> sheet =
        engine::LoadSpriteSheet(s.world.Resources(), Bodies::kSheet);
    for (int index = 0; index < Bodies::kCount; ++index) {
        AddBody(s, orbit, sheet, index);
    }
}

void AddSlots(Scene& s, engine::SceneObject& root) {
    engine::SceneObject& row = root.CreateChild("Slots");
    const float step = kLetterPieceSize + kSlotGap;
    const float first = kCanvas.x / 2 - step * (kSlotCount - 1) / 2;
    for (int i = 0; i < kSlotCount; ++i) {
        LetterSlot& slot = AddLetterSlot(row, s.world, {first + step * i, kSlotRowY, 0});
        s.explorer.Slots.emplace_back(&slot);
    }
}

void AddTextBoxAndClose(Scene& s, engine::SceneObject& root) {
    engine::SceneObject& box = root.CreateChild("GOTextBox");
    box.SetWorldPosition({kTextBox.centre.x, kTextBox.centre.y, 0});
    engine::ImageDef frame;
    frame.sprite = engine::kit::Picture(s.world, "UI/text_box");
    frame.size = kTextBox.size;
    frame.raycastTarget = false;
    box.AddComponent<engine::Image>(frame);
    s.explorer.txtPlanetInfo = &engine::kit::AddLabel(
        box, "txtPlanetInfo", {kTextBox.centre, kTextArea}, "", kTextSize, kTextColour);
    box.AddComponent<ShrunkUntilShown>();
    box.SetActive(false);
    s.explorer.GOTextBox = &box;

    engine::SceneObject& close = engine::kit::AddButton(
        root, "GOButtonClose", kCloseButton, engine::kit::Picture(s.world, "UI/button_close"),
        Call(s.explorer, &PlanetInfoContoller::btnClickedCloseInfo));
    close.AddComponent<ShrunkUntilShown>();
    close.SetActive(false);
    s.explorer.GOButtonClose = &close;
}

} // namespace

void AddExplorer(engine::World& world, engine::SceneObject& panel) {
    engine::SceneObject& root = panel.CreateChild("PlanetInfo");
    auto& explorer = root.AddComponent<PlanetInfoContoller>();
    explorer.audioLetter = &root.AddComponent<engine::AudioSource>();
    Scene s{world, explorer};
    AddPlanetPanel(s, root);
    engine::SceneObject& spot = engine::kit::AddChild(root, "transformPlanetSpot", kExplorerSpot);
    explorer.transformPlanetSpot = &spot;
    AddSlots(s, root);
    AddTextBoxAndClose(s, root);
}

} // namespace game
