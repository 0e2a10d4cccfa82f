#include "menu/MainScene.h"

#include "core/Canvas.h"
#include "menu/MainTitleController.h"
#include "menu/Orbit.h"

#include "engine/ui/scene_kit.h"

#include "core/SceneServices.h"

#include "engine/draw/image.h"
#include "engine/draw/sprite.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace menu {

using namespace engine::kit;

namespace {

// The bodies are drawn at most 240 px here: the menu's small atlas serves, not the puzzle's sheet.
constexpr std::string_view kBodySheet = "Planets/menubodies";
constexpr engine::Vec2 kSunAt{960, 540};
constexpr float kSunSize = 240;

// Laps are compressed from the real periods: Mercury laps in kMercuryLap seconds and a body
// whose year is n times Mercury's takes sqrt(n) times as long, so the order of speeds is the
// real one and Pluto still visibly moves.
constexpr double kMercuryLap = 6.0;
constexpr double kMercuryYears = 0.2408;
constexpr double kLapGrowth = 0.5;

// The planets' orbits are evenly spaced ellipses, flattened as seen at a slant.
constexpr float kInnerRadiusX = 260;
constexpr float kRadiusStepX = 72;
constexpr float kInnerRadiusY = 195;
constexpr float kRadiusStepY = 22;

enum class Around { Sun, Earth };

// One body going round, by body number; its object is named after it in English, as on the
// menu. ring: its place from the Sun (planets and Pluto), or the radii given for the Moon and
// the comet. Periods in years: the Moon's is its month about the Earth, the comet's Halley's.
struct TitleBody {
    std::string_view name;
    int number;
    double years;
    float size;
    int ring;
    engine::Vec2 radii;
    float eccentricity;
    Around around;
    // Where it starts, as a part of a lap. Picked so that at the start no two bodies, names or
    // controls overlap in any language: at least 40 px apart but for the Moon beside the Earth,
    // and nothing but the Moon meets anything for almost half a second.
    float startTurns;
};

constexpr int kOwnRadii = -1;
constexpr std::array<TitleBody, 11> kBodies{{
    {"Mercury", 2, 0.2408, kSmallestControl, 0, {}, 0, Around::Sun, 0.028F},
    {"Venus", 3, 0.6152, kSmallestControl, 1, {}, 0, Around::Sun, 0.592F},
    {"Earth", 4, 1.0, kSmallestControl, 2, {}, 0, Around::Sun, 0.356F},
    {"Mars", 5, 1.8808, kSmallestControl, 3, {}, 0, Around::Sun, 0.832F},
    {"Jupiter", 6, 11.862, 200, 4, {}, 0, Around::Sun, 0.034F},
    {"Saturn", 7, 29.457, 210, 5, {}, 0, Around::Sun, 0.597F},
    {"Uranus", 8, 84.011, 180, 6, {}, 0, Around::Sun, 0.876F},
    {"Neptune", 9, 164.79, 180, 7, {}, 0, Around::Sun, 0.226F},
    {"Pluto", 10, 247.94, kSmallestControl, 8, {}, 0, Around::Sun, 0.967F},
    {"Moon", 11, 0.0748, kSmallestControl, kOwnRadii, {165, 135}, 0, Around::Earth, 0.5F},
    {"Comet", 12, 75.32, kSmallestControl, kOwnRadii, {490, 280}, 0.7F, Around::Sun, 0.563F},
}};

constexpr float kNameGap = 30;
constexpr int kNameSize = 36;
constexpr Place kHomeButton{{140, 940}, {kSmallestControl, kSmallestControl}};
constexpr Place kTitle{{1660, 1000}, {480, 90}};

// The orbits of the planets and the comet are drawn as rings of faint dots.
constexpr int kOrbitDots = 90;
constexpr engine::Vec2 kOrbitDot{6, 6};
constexpr engine::Color kOrbitColour{1, 1, 1, 0.22F};

OrbitPath PathOf(const TitleBody& body) {
    OrbitPath path;
    path.radii = body.ring == kOwnRadii
                     ? body.radii
                     : engine::Vec2{kInnerRadiusX + kRadiusStepX * static_cast<float>(body.ring),
                                    kInnerRadiusY + kRadiusStepY * static_cast<float>(body.ring)};
    path.eccentricity = body.eccentricity;
    path.lapSeconds =
        static_cast<float>(kMercuryLap * std::pow(body.years / kMercuryYears, kLapGrowth));
    path.startTurns = body.startTurns;
    return path;
}

// Dots at even steps of the eccentric anomaly: closer where the comet sweeps past the Sun.
void AddOrbitRing(engine::SceneObject& root, const TitleBody& body, const OrbitPath& path) {
    engine::SceneObject& ring = root.CreateChild(std::string(body.name) + "Orbit");
    for (int i = 0; i < kOrbitDots; ++i) {
        const double angle = 2 * std::numbers::pi * i / kOrbitDots;
        const engine::Vec2 offset{
            static_cast<float>(path.radii.x * (std::cos(angle) - path.eccentricity)),
            static_cast<float>(path.radii.y * std::sin(angle))};
        engine::SceneObject& dot = ring.CreateChild("Dot");
        dot.SetWorldPosition({kSunAt.x + offset.x, kSunAt.y + offset.y, 0});
        engine::ImageDef def;
        def.color = kOrbitColour;
        def.size = kOrbitDot;
        def.raycastTarget = false;
        dot.AddComponent<engine::Image>(def);
    }
}

engine::Sprite BodySprite(const std::vector<engine::Sprite>& sprites, int number) {
    const auto index = static_cast<std::size_t>(number - 1);
    return index < sprites.size() ? sprites[index] : engine::Sprite{};
}

// A body button with its name under it; the name is filled in at the start, in the language of
// the settings.
engine::SceneObject& AddBody(engine::SceneObject& root, MainTitleController& title,
                             std::string_view name, int number, engine::Vec2 at, float size,
                             const std::vector<engine::Sprite>& sprites) {
    engine::SceneObject& body =
        AddButton(root, std::string(name), {at, {size, size}}, BodySprite(sprites, number),
                  Call(title, &MainTitleController::btnClickedPlanet, number));
    // A small child's tap lasts long enough for a fast body to slip from under the finger.
    body.GetComponent<engine::Button>()->SetFollowsPress(true);
    title.txtBodyNames[static_cast<std::size_t>(number - 1)] =
        &AddLabel(body, "Name", {{at.x, at.y - size / 2 - kNameGap}, {320, 60}}, std::string(name),
                  kNameSize);
    return body;
}

} // namespace

void BuildMainScene(engine::World& world) {
    SceneServices::AddTo(world);
    AddBackground(world, "Backgrounds/main");
    engine::SceneObject& root = world.CreateObject("Main");
    auto& title = root.AddComponent<MainTitleController>();
    const std::vector<engine::Sprite> sprites =
        engine::LoadSpriteSheet(world.Resources(), kBodySheet);

    for (const TitleBody& body : kBodies) {
        if (body.around == Around::Sun) {
            AddOrbitRing(root, body, PathOf(body));
        }
    }
    engine::SceneObject& sun = AddBody(root, title, "Sun", 1, kSunAt, kSunSize, sprites);
    engine::SceneObject* earth = nullptr;
    for (const TitleBody& body : kBodies) {
        engine::SceneObject& centre = body.around == Around::Earth && earth ? *earth : sun;
        const OrbitPath path = PathOf(body);
        const engine::Vec3 middle = centre.WorldPosition();
        const engine::Vec2 offset = Orbit::OffsetAt(path, 0);
        engine::SceneObject& object =
            AddBody(root, title, body.name, body.number, {middle.x + offset.x, middle.y + offset.y},
                    body.size, sprites);
        auto& orbit = object.AddComponent<Orbit>();
        orbit.centre = &centre;
        orbit.path = path;
        if (body.name == "Earth") {
            earth = &object;
        }
    }
    AddLabel(root, "Title", kTitle, "Little Orbit", 64);
    AddButton(root, "BtnHome", kHomeButton, Picture(world, "UI/button_home"),
              Call(title, &MainTitleController::btnClickedHome));
}

void RegisterMainScene(engine::World& world) {
    world.RegisterScene("Main", BuildMainScene);
}

} // namespace menu
