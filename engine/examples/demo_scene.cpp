/*
 * Builds a small interactive scene entirely in code. RegisterDemoScene gives the world a builder
 * that runs one helper per group of objects, and each helper creates its objects and attaches
 * their components. Sprites are cut from textures drawn pixel by pixel here. At run time the
 * components react to pointer and trigger events and report through Trace, and they reach objects
 * other than their own through handles or a search of their children.
 */
#include "engine/examples/demo_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/draw/animator.h"
#include "engine/draw/fade_group.h"
#include "engine/draw/image.h"
#include "engine/draw/particle_emitter.h"
#include "engine/draw/text_label.h"
#include "engine/physics/physics_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/trace.h"
#include "engine/ui/button.h"

#include <cmath>

namespace engine::demo {
namespace {

constexpr Color kSky{0.10f, 0.12f, 0.30f, 1};
constexpr Color kButtonColor{0.95f, 0.55f, 0.20f, 1};
constexpr Color kTargetColor{0.20f, 0.70f, 0.40f, 0.6f};
constexpr Color kStarColor{1.0f, 0.85f, 0.20f, 1};

// Follows the pointer while dragged; its trigger area tells whether it is over the target.
class Draggable : public Component {
public:
    explicit Draggable(Handle<SceneObject> target) : m_target(target) {}
    // The object's position becomes the pointer's, so the spot where it was grabbed is not kept as
    // an offset.
    void OnDragMove(const PointerEvent& event) override {
        Object().SetWorldPosition({event.position.x, event.position.y, 0});
    }
    void OnTriggerBegin(SceneObject& other) override { SetOver(other, true); }
    void OnTriggerEnd(SceneObject& other) override { SetOver(other, false); }
    void OnDragEnd(const PointerEvent&) override {
        Trace("demo", m_over ? "dropped in" : "dropped out");
    }

private:
    // Triggers of objects other than the target are ignored. The last result stays in m_over,
    // because OnDragEnd is not told what lies under the pointer.
    void SetOver(SceneObject& other, bool over) {
        if (&other == m_target.Get()) {
            m_over = over;
            Trace("demo", over ? "over the target" : "off the target");
        }
    }
    Handle<SceneObject> m_target;
    bool m_over = false;
};

// Steps the face through its expressions on each tap.
class FaceTapper : public Component {
public:
    void OnClick(const PointerEvent&) override {
        // The animator sits on the "Mouth" child, while this component is on the face itself.
        auto* animator = Object().GetComponentInChildren<Animator>();
        if (!animator) {
            return;
        }
        // Cycles 1, 2, 3, 1: from 3, 3 % 3 + 1 gives 1. An unset 0 also leads to 1. The range must
        // match the states that FaceAnimation defines.
        const int next = animator->GetInteger("intExpression") % 3 + 1;
        animator->SetInteger("intExpression", next);
        Trace("demo", "expression " + std::to_string(next));
    }
};

// A soft disc with a darker rim, made in memory.
std::shared_ptr<Texture> Disc(int size, Pixel fill, Pixel rim) {
    auto texture = Texture::Make(size, size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances are measured from pixel centres, hence the 0.5. The rim is six pixels wide
            // at any size: with size 160, r is 80 and pixels further than 74 from the middle get
            // the rim colour.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            if (d <= r) {
                texture->SetPixel(x, y, d > r - 6 ? rim : fill);
            }
        }
    }
    return texture;
}

// Two mouths side by side in one texture: a flat line and an open "o".
std::vector<Sprite> MouthSprites() {
    auto texture = Texture::Make(128, 48);
    const Pixel ink{60, 20, 20, 255};
    // A bar of 48 by 8 pixels, centred in the left 64 by 48 half.
    for (int x = 8; x < 56; ++x) {
        for (int y = 20; y < 28; ++y) {
            texture->SetPixel(x, y, ink);
        }
    }
    for (int y = 0; y < 48; ++y) {
        for (int x = 64; x < 128; ++x) {
            const float d = std::hypot(x - 96.0f, y - 24.0f);
            // A ring around (96, 24), the middle of the right half. Its outer radius of 20 stays
            // inside the 48 rows and clear of the left half.
            if (d < 20 && d > 12) {
                texture->SetPixel(x, y, ink);
            }
        }
    }
    // Both sprites share one texture and have the same size. Their names are what the keys in
    // FaceAnimation refer to, so rename them in both places.
    Sprite flat = Sprite::FromTextureRect(texture, {0, 0, 64, 48});
    flat.name = "flat";
    Sprite open = Sprite::FromTextureRect(texture, {64, 0, 64, 48});
    open.name = "open";
    return {flat, open};
}

AnimatorDef FaceAnimation() {
    AnimatorDef def;
    // The same parameter name is written out in FaceTapper and MakeFace; all three must agree.
    def.stateParameter = "intExpression";
    def.sprites = MouthSprites();
    // In each state the animated value ends where it began (0 to 12 to 0, 1.0 to 1.3 to 1.0, -10
    // to 10 to -10), so a repeat would show no jump.
    def.states[1] = {{{0, "flat", Vec2{0, 0}, {}, {}},
                      {1, "", Vec2{0, 12}, {}, {}},
                      {2, "", Vec2{0, 0}, {}, {}}}};
    def.states[2] = {
        {{0, "open", {}, 1.0f, {}}, {0.4f, "", {}, 1.3f, {}}, {0.8f, "", {}, 1.0f, {}}}};
    def.states[3] = {
        {{0, "open", {}, {}, -10.0f}, {0.5f, "flat", {}, {}, 10.0f}, {1.0f, "", {}, {}, -10.0f}}};
    return def;
}

ImageDef Plain(Color color, Vec2 size, bool takesPointer) {
    ImageDef def;
    def.color = color;
    def.size = size;
    // Pictures that lie over or behind interactive ones pass false, so that they do not take
    // pointer events meant for those.
    def.raycastTarget = takesPointer;
    return def;
}

TextLabelDef Label(std::string text, int fontSize, Color color, Vec2 size) {
    TextLabelDef def;
    def.text = std::move(text);
    def.fontSize = fontSize;
    def.color = color;
    def.size = size;
    return def;
}

void MakeBackground(World& world) {
    ImageDef def = Plain(kSky, {1920, 1080}, false);
    def.fillsWindow = true;
    world.CreateObject("DemoBackground").AddComponent<Image>(def);
}

void MakeTitle(World& world) {
    SceneObject& title = world.CreateObject("DemoTitle");
    title.SetLocalPosition({960, 960, 0});
    title.AddComponent<TextLabel>(
        Label("Little Orbit — こんにちは、ちきゅう！", 72, {1, 1, 1, 1}, {1600, 140}));
}

void MakeButton(World& world) {
    SceneObject& button = world.CreateObject("DemoButton");
    button.SetLocalPosition({400, 300, 0});
    button.AddComponent<Image>(Plain(kButtonColor, {360, 140}, true));
    button.CreateChild("Label").AddComponent<TextLabel>(
        Label("Tap me", 56, {0, 0, 0, 1}, {340, 120}));
    auto& sparkles = button.CreateChild("Sparkles").AddComponent<ParticleEmitter>();
    auto& speaker = button.AddComponent<AudioSource>();
    auto& clicker = button.AddComponent<Button>();
    // The count lives inside the callback, which is why the lambda is mutable; the first click
    // traces "clicked 1". The emitter and the speaker are held by handle and tested on each click
    // before they are used.
    clicker.SetOnClick([count = 0, sparkles = Handle<ParticleEmitter>(&sparkles),
                        speaker = Handle<AudioSource>(&speaker)]() mutable {
        Trace("demo", "clicked " + std::to_string(++count));
        if (sparkles) {
            sparkles->Play();
        }
        // Any cooked clip will do; without content the demo is simply silent.
        if (AudioSystem* audio = speaker ? AudioSystem::Of(speaker->GetWorld()) : nullptr) {
            speaker->PlayOneShot(audio->Load("Sounds/blop"), 0.6f);
        }
    });
}

void MakeDragAndTarget(World& world) {
    SceneObject& layer = world.CreateObject("DemoLayer");
    layer.AddComponent<FadeGroup>(0.9f, true);
    SceneObject& target = layer.CreateChild("DemoTarget");
    target.SetLocalPosition({1500, 300, 0});
    target.AddComponent<Image>(Plain(kTargetColor, {320, 320}, false));
    // The trigger has the size of the image, so "over the target" agrees with what is seen.
    target.AddComponent<BoxCollider>(Vec2{320, 320}).SetTrigger(true);
    SceneObject& star = layer.CreateChild("DemoStar");
    star.SetLocalPosition({1000, 300, 0});
    ImageDef starImage = Plain(kStarColor, {0, 0}, true);
    // The disc's 160 pixels and the collider radius of 80 belong together; change both at once.
    starImage.sprite = Sprite::Whole(Disc(160, {255, 255, 255, 255}, {200, 150, 30, 255}));
    star.AddComponent<Image>(starImage);
    star.AddComponent<CircleCollider>(80.0f).SetTrigger(true);
    // The target has to be created first, since the handle is made from it. The two start 500
    // apart in x, more than the 160 + 80 their shapes reach, which fits m_over starting as false.
    star.AddComponent<Draggable>(Handle<SceneObject>(&target));
}

void MakeFace(World& world) {
    SceneObject& face = world.CreateObject("DemoFace");
    face.SetLocalPosition({960, 620, 0});
    ImageDef head = Plain({1, 1, 1, 1}, {0, 0}, true);
    head.sprite = Sprite::Whole(Disc(240, {120, 170, 255, 255}, {40, 70, 160, 255}));
    face.AddComponent<Image>(head);
    face.AddComponent<FaceTapper>();
    SceneObject& mouth = face.CreateChild("Mouth");
    mouth.SetLocalPosition({0, -50, 0});
    // 96 by 72 is the 64 by 48 sprite enlarged 1.5 times, so its proportions already match. The
    // mouth takes no pointer events, which leaves taps on it to the face below.
    ImageDef mouthImage = Plain({1, 1, 1, 1}, {96, 72}, false);
    mouthImage.preserveAspect = true;
    mouth.AddComponent<Image>(mouthImage);
    // States are numbered from 1, so the parameter is set at once; the face starts with the flat
    // mouth and the first tap moves it to 2.
    mouth.AddComponent<Animator>(FaceAnimation()).SetInteger("intExpression", 1);
}

} // namespace

void RegisterDemoScene(World& world) {
    // The name must equal the firstScene that the demo's main sets. The builder uses the world
    // passed to it and captures nothing, and no helper looks up objects made by another.
    world.RegisterScene("Demo", [](World& w) {
        MakeBackground(w);
        MakeTitle(w);
        MakeFace(w);
        MakeDragAndTarget(w);
        MakeButton(w);
    });
}

} // namespace engine::demo
