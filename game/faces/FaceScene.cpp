#include "game/faces/FaceScene.h"

#include "game/faces/FaceAnim.h"
#include "game/faces/FaceFit.h"
#include "game/faces/WinningAnimation.h"

#include "faces/FaceRig.h"

#include "engine/ui/scene_kit.h"

#include <array>
#include <string>
#include <string_view>

namespace game::faces {
namespace {

// The winning panel's four objects in child order: the first two trade places, then the last
// two. Each pair crosses a diagonal in the space beside the body (at the anagram spot, its
// picture 520 wide about x 960, y 740): above the spelled name, whose slots reach y 506 at the
// peak of the word's punch, below the canvas margin, and clear of the home button top left and
// the Done button low on the right. The rocket starts low and flies up the way it points.
struct Celebration {
    std::string_view name;
    std::string_view picture;
    engine::Vec3 position;
};
constexpr std::array<Celebration, WinningAnimation::kObjects> kCelebrations{{
    {"Confetti", "Celebration/confetti", {560, 890, 0}},
    {"Rocket", "Celebration/rocket", {320, 680, 0}},
    {"Star", "Celebration/star", {1600, 680, 0}},
    {"Trophy", "Celebration/trophy", {1360, 890, 0}},
}};
constexpr engine::Vec2 kCelebrationSize{256, 256};

// The face shows its resting face until FaceAnim sets the body's own.
constexpr int kFirstExpression = FaceAnim::kRest;
// Stands in until FaceFit reads the body: the scene is built before the body is known.
constexpr int kAnyRoundBody = 0;

} // namespace

engine::SceneObject& AddBodyFace(engine::World& world, engine::SceneObject& body, float side) {
    engine::SceneObject& face =
        FaceRig::Add(body, world, "GOFace", kAnyRoundBody, side, kFirstExpression);
    face.AddComponent<FaceFit>(side);
    face.AddComponent<FaceAnim>();
    return face;
}

void AddCelebration(engine::World& world, engine::SceneObject& panel) {
    for (const Celebration& item : kCelebrations) {
        engine::kit::AddImage(engine::kit::AddChild(panel, std::string(item.name), item.position),
                              world, item.picture, kCelebrationSize);
    }
    panel.AddComponent<WinningAnimation>();
}

} // namespace game::faces
