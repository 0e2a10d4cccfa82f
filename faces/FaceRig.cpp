#include "faces/FaceRig.h"

#include "core/Constants.h"

#include "engine/draw/image.h"
#include "engine/ui/scene_kit.h"

#include <map>
#include <set>
#include <vector>

namespace {

using engine::AnimationKey;
using engine::AnimationTrack;

// The parts, in the face's own units for a body picture of FaceRig::kDesignSide pixels.
struct Part {
    std::string_view path;
    std::string_view picture;
    engine::Vec3 at;
    engine::Vec2 size;
    bool shown;
};
constexpr std::array<Part, 9> kParts{{
    {"CheekL", "Faces/cheek", {-165, -45, 0}, {100, 60}, false},
    {"CheekR", "Faces/cheek", {165, -45, 0}, {100, 60}, false},
    {"GOEyeL", "Faces/eye", {-95, 55, 0}, {120, 140}, true},
    {"GOEyeL/GOPupilL", "Faces/pupil", {0, 0, 0}, {60, 60}, true},
    {"GOEyeR", "Faces/eye", {95, 55, 0}, {120, 140}, true},
    {"GOEyeR/GOPupilR", "Faces/pupil", {0, 0, 0}, {60, 60}, true},
    {"BrowL", "Faces/brow", {-95, 150, 0}, {120, 48}, false},
    {"BrowR", "Faces/brow", {95, 150, 0}, {120, 48}, false},
    {"Mouth", "Faces/mouth_1", {0, -105, 0}, {240, 160}, true},
}};

constexpr std::string_view kEye = "Faces/eye";
constexpr std::string_view kEyeShut = "Faces/eye_closed";
constexpr std::string_view kEyeHappy = "Faces/eye_happy";
constexpr std::string_view kEyeWink = "Faces/eye_wink";
constexpr std::string_view kEyeSqueezedL = "Faces/eye_laugh";
constexpr std::string_view kEyeSqueezedR = "Faces/eye_laugh_right";
constexpr float kBlinkSeconds = 0.16F;

// The faces' ambient motion (resting, smiling, winking) moves a few pixels a second: it looks
// the same posed ten times a second, and a screen of faces then changes only on those frames.
// Reactions and the laugh stay smooth.
constexpr float kAmbientRate = 10;

// What an expression shows from its first frame; blinkAt > 0 shuts the open eyes for a moment
// at that time of each loop; rate is how many poses a second it takes (0: every frame).
struct Look {
    int expression;
    std::string_view eyeL;
    std::string_view eyeR;
    bool brows;
    bool cheeks;
    std::string_view mouth;
    float length;
    bool loop;
    float blinkAt;
    float rate;
};
constexpr std::array<Look, 8> kLooks{{
    {1, kEye, kEye, false, false, "Faces/mouth_1", 3.6F, true, 3.2F, kAmbientRate},
    {2, kEye, kEye, false, true, "Faces/mouth_2", 4.2F, true, 2.7F, kAmbientRate},
    {3, kEyeHappy, kEyeHappy, false, true, "Faces/mouth_3", 1.2F, true, 0, kAmbientRate},
    {4, kEye, kEyeWink, false, true, "Faces/mouth_4", 3.0F, true, 0, kAmbientRate},
    {11, kEye, kEyeSqueezedR, true, false, "Faces/mouth_11", 1.0F, false, 0, 0},
    {12, kEyeHappy, kEyeHappy, false, true, "Faces/mouth_12", 0.5F, true, 0, 0},
    {13, kEye, kEye, true, false, "Faces/mouth_13", 1.0F, false, 0, 0},
    {21, kEyeSqueezedL, kEyeSqueezedR, false, true, "Faces/mouth_21", 0.64F, true, 0, 0},
}};

AnimationKey At(float time) {
    AnimationKey key;
    key.time = time;
    return key;
}
AnimationKey Sprite(float time, std::string_view picture) {
    AnimationKey key = At(time);
    key.sprite = std::string(picture);
    return key;
}
AnimationKey Shown(float time, bool shown) {
    AnimationKey key = At(time);
    key.shown = shown;
    return key;
}
AnimationKey Scale(float time, float scale) {
    AnimationKey key = At(time);
    key.scale = scale;
    return key;
}
AnimationKey Turn(float time, float degrees) {
    AnimationKey key = At(time);
    key.rotation = degrees;
    return key;
}
AnimationKey Lift(float time, float y) {
    AnimationKey key = At(time);
    key.offset = engine::Vec2{0, y};
    return key;
}

bool IsOpen(std::string_view eye) {
    return eye == kEye;
}

// An open eye blinks; its pupil hides while it is shut and wherever the eye is not open.
void AddEye(engine::AnimationClip& clip, const Look& look, std::string_view eye, bool left) {
    const std::string path = left ? "GOEyeL" : "GOEyeR";
    AnimationTrack eyeTrack{path, {Sprite(0, eye)}};
    AnimationTrack pupil{path + (left ? "/GOPupilL" : "/GOPupilR"), {Shown(0, IsOpen(eye))}};
    if (look.blinkAt > 0 && IsOpen(eye)) {
        eyeTrack.keys.push_back(Sprite(look.blinkAt, kEyeShut));
        eyeTrack.keys.push_back(Sprite(look.blinkAt + kBlinkSeconds, eye));
        pupil.keys.push_back(Shown(look.blinkAt, false));
        pupil.keys.push_back(Shown(look.blinkAt + kBlinkSeconds, true));
    }
    clip.tracks.push_back(std::move(eyeTrack));
    clip.tracks.push_back(std::move(pupil));
}

// How each expression moves, on top of its look: the whole face, and single parts.
struct Motion {
    std::vector<AnimationKey> face;
    std::vector<AnimationTrack> parts;
};
std::map<int, Motion> Motions() {
    std::map<int, Motion> m;
    // Resting faces breathe and sway a little, so the body looks alive while the child plays.
    m[1].face = {Scale(0, 1), Scale(1.8F, 1.025F), Scale(3.6F, 1)};
    m[2].face = {Turn(0, 0), Turn(1.05F, 3), Turn(3.15F, -3), Turn(4.2F, 0)};
    m[3].face = {Lift(0, 0), Lift(0.6F, 10), Lift(1.2F, 0)};
    // The wink tilts the head, then the eye opens again for the rest of the loop.
    m[4].face = {Turn(0, 0), Turn(0.3F, 7), Turn(1.4F, 7), Turn(1.8F, 0), Turn(3.0F, 0)};
    m[4].parts = {{"GOEyeR", {Sprite(0, kEyeWink), Sprite(1.4F, kEye)}},
                  {"GOEyeR/GOPupilR", {Shown(0, false), Shown(1.4F, true)}}};
    // The wince squashes and shakes the face, its brows pulled down.
    m[11].face = {Turn(0, 0),     Turn(0.1F, -6), Turn(0.2F, 6), Turn(0.3F, -4),
                  Turn(0.4F, 3),  Turn(0.5F, 0),  Scale(0, 1),   Scale(0.15F, 0.92F),
                  Scale(0.6F, 1), Scale(1.0F, 1)};
    m[11].parts = {{"BrowL", {Turn(0, -15), Lift(0, -20)}}, {"BrowR", {Turn(0, 15), Lift(0, -20)}}};
    // The laugh bounces.
    m[12].face = {Scale(0, 1), Scale(0.25F, 1.08F), Scale(0.5F, 1),
                  Lift(0, 0),  Lift(0.25F, 12),     Lift(0.5F, 0)};
    // Surprise pops the face and opens the eyes wide under raised brows.
    m[13].face = {Scale(0, 1), Scale(0.15F, 1.12F), Scale(0.4F, 1.06F)};
    m[13].parts = {{"GOEyeL", {Scale(0, 1), Scale(0.15F, 1.15F)}},
                   {"GOEyeR", {Scale(0, 1), Scale(0.15F, 1.15F)}},
                   {"BrowL", {Lift(0, 0), Lift(0.15F, 14)}},
                   {"BrowR", {Lift(0, 0), Lift(0.15F, 14)}},
                   {"Mouth", {Scale(0, 0.6F), Scale(0.2F, 1.1F), Scale(0.4F, 1)}}};
    // Saturn giggles with a wobble, like its ring rocking.
    m[21].face = {Turn(0, 0), Turn(0.16F, 7), Turn(0.32F, 0), Turn(0.48F, -7), Turn(0.64F, 0),
                  Lift(0, 0), Lift(0.16F, 6), Lift(0.32F, 0), Lift(0.48F, 6),  Lift(0.64F, 0)};
    m[21].parts = {{"Mouth", {Scale(0, 1), Scale(0.16F, 1.12F), Scale(0.32F, 1)}}};
    return m;
}

// A part's motion track joins the look's track of the same part, or is added to the clip.
void AddMotion(engine::AnimationClip& clip, const Motion& motion) {
    clip.keys.insert(clip.keys.end(), motion.face.begin(), motion.face.end());
    for (const AnimationTrack& part : motion.parts) {
        auto same = std::find_if(clip.tracks.begin(), clip.tracks.end(),
                                 [&](const AnimationTrack& t) { return t.path == part.path; });
        if (same == clip.tracks.end()) {
            clip.tracks.push_back(part);
            continue;
        }
        // A motion's sprite and shown keys replace the look's.
        std::erase_if(same->keys, [&](const AnimationKey& k) {
            return std::any_of(part.keys.begin(), part.keys.end(), [&](const AnimationKey& p) {
                return (!p.sprite.empty() && !k.sprite.empty()) ||
                       (p.shown.has_value() && k.shown.has_value());
            });
        });
        same->keys.insert(same->keys.end(), part.keys.begin(), part.keys.end());
    }
    // The animator reads each channel's keys in time order.
    std::stable_sort(clip.keys.begin(), clip.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    for (AnimationTrack& track : clip.tracks) {
        std::stable_sort(
            track.keys.begin(), track.keys.end(),
            [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    }
}

engine::AnimationClip Clip(const Look& look, const Motion& motion) {
    engine::AnimationClip clip;
    clip.loop = look.loop;
    clip.sampleRate = look.rate;
    AddEye(clip, look, look.eyeL, true);
    AddEye(clip, look, look.eyeR, false);
    for (const char* brow : {"BrowL", "BrowR"}) {
        clip.tracks.push_back({brow, {Shown(0, look.brows)}});
    }
    for (const char* cheek : {"CheekL", "CheekR"}) {
        clip.tracks.push_back({cheek, {Shown(0, look.cheeks)}});
    }
    // The mouth's last key sets how long the loop is.
    clip.tracks.push_back({"Mouth", {Sprite(0, look.mouth), Sprite(look.length, look.mouth)}});
    AddMotion(clip, motion);
    return clip;
}

} // namespace

engine::AnimatorDef FaceRig::Expressions(engine::World& world) {
    engine::AnimatorDef def;
    def.stateParameter = std::string(kParameter);
    const std::map<int, Motion> motions = Motions();
    std::set<std::string_view> pictures;
    for (const Look& look : kLooks) {
        def.states[look.expression] = Clip(look, motions.at(look.expression));
        pictures.insert({look.eyeL, look.eyeR, look.mouth});
    }
    pictures.insert({kEye, kEyeShut, kEyeWink});
    for (std::string_view path : pictures) {
        engine::Sprite sprite = engine::kit::Picture(world, path);
        sprite.name = std::string(path);
        def.sprites.push_back(std::move(sprite));
    }
    return def;
}

void FaceRig::Place(engine::SceneObject& face, int body, float side) {
    const Constants::FacePlace place = Constants::PlanetFace(body - 1);
    face.SetLocalPosition({place.x * side, place.y * side, 0});
    const float scale = place.size * side / kDesignSide;
    face.SetLocalScale({scale, scale, 1});
}

engine::SceneObject& FaceRig::Add(engine::SceneObject& body, engine::World& world, std::string name,
                                  int bodyNumber, float side, int expression) {
    engine::SceneObject& face = body.CreateChild(std::move(name));
    Place(face, bodyNumber, side);
    for (const Part& part : kParts) {
        const auto slash = part.path.rfind('/');
        engine::SceneObject* parent =
            slash == std::string_view::npos ? &face : face.FindPath(part.path.substr(0, slash));
        engine::SceneObject& object =
            engine::kit::AddChild(*parent, std::string(part.path.substr(slash + 1)), part.at);
        engine::Image& image = engine::kit::AddImage(object, world, part.picture, part.size);
        image.SetEnabled(part.shown);
    }
    auto& animator = face.AddComponent<engine::Animator>(Expressions(world));
    animator.SetInteger(std::string(kParameter), expression);
    return face;
}
